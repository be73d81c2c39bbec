#pragma once
// A scripted device tree behind the Configuration Manager call table, for the length of a test:
// nodes with instance ids, registry properties (the class GUID among them), status, keys,
// children in sibling order, and nodes that go away and leave stale handles behind. The calls
// answer as the platform does (CR_INVALID_DEVNODE for an unknown or removed handle,
// CR_NO_SUCH_DEVNODE for a missing relative, CR_BUFFER_SMALL for a size query). Every call is
// counted, and the arguments of the last call of each kind are kept. Only one fake may be alive
// at a time.

#include "native/hardware/ConfigManager.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

class FakeDeviceTree {
public:
  static constexpr DEVINST RootHandle = 0x100;

  struct Property {
    ULONG type = REG_NONE;
    std::vector<BYTE> bytes;
  };

  struct Device {
    DEVINST parent = 0;
    std::vector<DEVINST> children;
    std::wstring instanceId;
    std::map<ULONG, Property> properties;
    ULONG status = 0;
    ULONG problem = 0;
    // The CM_REGISTRY_* flags of the registry keys the node has.
    std::set<ULONG> keys;
    bool removed = false;
  };

  // The arguments of the last call of each kind.
  struct Arguments {
    DEVINST node = 0;
    DEVINST other = 0;
    ULONG flags = 0;
    ULONG property = 0;
    std::vector<BYTE> bytes;
    REGSAM access = 0;
    ULONG hardwareProfile = 0;
    REGDISPOSITION disposition = 0;
    bool hasClassGuid = false;
    GUID classGuid{};
    bool hasClassName = false;
    std::wstring className;
  };

  // Installs the fake with the root node "HTREE\ROOT\0" alone.
  FakeDeviceTree();
  // The table holds the real entries again.
  ~FakeDeviceTree();
  FakeDeviceTree(const FakeDeviceTree&) = delete;
  FakeDeviceTree& operator=(const FakeDeviceTree&) = delete;

  // A node with a chosen handle, the last child of parent; with classText, a REG_SZ class GUID
  // property holding that text and its terminator.
  DEVINST Add(DEVINST handle, DEVINST parent, const std::wstring& instanceId,
              const wchar_t* classText = nullptr);
  // Sets a property to exactly these bytes with this type.
  void SetProperty(DEVINST handle, ULONG property, ULONG type, const std::vector<BYTE>& bytes);
  void SetStringProperty(DEVINST handle, ULONG property, ULONG type, const std::wstring& textWithNuls);
  // Removes the node and everything below it: their handles go stale.
  void Remove(DEVINST handle);
  Device& At(DEVINST handle) { return devices.at(handle); }

  // Class keys: the class GUIDs and class names whose keys exist.
  std::vector<GUID> classKeysByGuid;
  std::vector<std::wstring> classKeysByName;
  // When set, locating the root fails with this result.
  CONFIGRET locateRootResult = CR_SUCCESS;
  // Runs after each call, with the call's name: scripts changes between two calls.
  std::function<void(const std::string&)> afterCall;

  int Calls(const std::string& name) const;
  int TotalCalls() const;
  const Arguments& Last(const std::string& name) const;

private:
  friend struct FakeDeviceTreeCalls;

  Device* Find(DEVINST handle);
  void Note(const std::string& name, const Arguments& arguments);
  void After(const std::string& name);

  Tavrin::Native::ScopedCallOverride<Tavrin::Native::ConfigManagerTable> calls;
  std::map<DEVINST, Device> devices;
  std::map<std::string, int> counts;
  std::map<std::string, Arguments> last;
};

} // namespace TestSupport
