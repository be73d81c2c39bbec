#pragma once
// The process's one doorway to the Configuration Manager: locating, creating, walking,
// re-enumerating, moving and removing device nodes, their registry properties, instance ids and
// status, and their registry and class keys. Every call returns a bool, a handle, or an empty
// result on failure and never throws; the result of the last recorded call stays in LastResult.
//
// Device-node handles (DEVINST, 0 = none), results (CONFIGRET), access masks (REGSAM) and
// dispositions (REGDISPOSITION) are all 32-bit unsigned numbers here.

#include "native/hardware/NHardwareTree.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"

#include <string>

struct _GUID;

namespace Tavrin {
namespace Native {

class NCfgMgr {
public:
  using DevInst = unsigned long;
  using Result = unsigned long;

  // The one object, made on first use.
  static NCfgMgr& Instance();

  // Stores cr as the last result; true when it is CR_SUCCESS.
  bool Record(Result cr);
  Result LastResult() const { return lastResult; }

  // The node of a device instance id; a null id names the root. 0 when there is none.
  DevInst LocateNode(const wchar_t* deviceId);
  DevInst LocateRoot();
  DevInst CreateNode(DevInst parent, const wchar_t* deviceId);

  DevInst GetParent(DevInst node);
  DevInst GetChild(DevInst node);
  DevInst GetSibling(DevInst node);
  // The sibling before node: 0 for a first child, and also for the root or for a node that is not
  // among its parent's children (the walk ends with the sibling chain).
  DevInst GetPreviousSibling(DevInst node);

  bool Reenumerate(DevInst node, unsigned long flags);
  bool RemoveSubTree(DevInst node);
  bool MoveNode(DevInst from, DevInst to);
  bool QueryRemoveSubTree(DevInst node);

  // The device instance id, or empty text when it cannot be read completely.
  std::wstring GetDeviceId(DevInst node);
  // The node's status and problem numbers. Both start at 0, so a failed call leaves no stale
  // numbers behind.
  bool GetStatus(DevInst node, unsigned long* status, unsigned long* problem);

  // A registry property of the node. False, with value left as it was, when the property is
  // missing, empty or cannot be read. A multi-string that the platform types REG_SZ comes back
  // typed REG_MULTI_SZ. These reads are not recorded.
  bool GetProperty(DevInst node, unsigned long property, NRegistryValue& value);
  NRegistryValue GetPropertyValue(DevInst node, unsigned long property);
  // The first four bytes as a number; 0 when the property cannot be read or is shorter.
  unsigned long GetPropertyDword(DevInst node, unsigned long property);
  // The text up to the first terminator (for a multi-string its first string), or empty text.
  std::wstring GetPropertyString(DevInst node, unsigned long property);

  // The value's bytes; the platform knows each property's type.
  bool SetProperty(DevInst node, unsigned long property, const NRegistryValue& value);
  bool SetPropertyDword(DevInst node, unsigned long property, unsigned long number);
  // REG_SZ with its terminator.
  bool SetPropertyString(DevInst node, unsigned long property, const wchar_t* text);

  // flags: CM_REGISTRY_HARDWARE, _SOFTWARE, _USER or _CONFIG. A key that cannot be opened comes
  // back not open.
  NRegistryKey OpenDevNodeKey(DevInst node, unsigned long flags, unsigned long access,
                              unsigned long hardwareProfile, unsigned long disposition);
  // flags: CM_OPEN_CLASS_KEY_INSTALLER or _INTERFACE.
  NRegistryKey OpenClassKey(const _GUID* classGuid, unsigned long flags, unsigned long access,
                            unsigned long disposition);
  NRegistryKey OpenClassKey(const wchar_t* className, unsigned long flags, unsigned long access,
                            unsigned long disposition);

  // The braced class GUID text of the node: the Computer class for the root device node,
  // otherwise the node's class property, empty when it has none.
  std::wstring GetClassGuidText(DevInst node);

  // The node that stands for no node.
  static NHardwareTree::Node NullNode();

private:
  NCfgMgr() = default;
  NCfgMgr(const NCfgMgr&) = delete;
  NCfgMgr& operator=(const NCfgMgr&) = delete;

  Result lastResult = 0;
};

} // namespace Native
} // namespace Tavrin
