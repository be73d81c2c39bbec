#include "native/hardware/NCfgMgr.h"

#include "native/hardware/ConfigManager.h"
#include "native/hardware/NGuid.h"
#include "native/hardware/SetupClassGuids.h"

#include <cstring>
#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

// Far above the platform's limit for device instance ids (MAX_DEVICE_ID_LEN): a larger size is no
// id at all.
constexpr ULONG MaxDeviceIdLength = 32767;

wchar_t CharAt(const unsigned char* data, ULONG index) {
  wchar_t c;
  std::memcpy(&c, data + index * sizeof(wchar_t), sizeof(wchar_t));
  return c;
}

// The characters before the first terminator, never counting past the data's whole characters.
ULONG TextLength(const unsigned char* data, ULONG size) {
  const ULONG chars = size / sizeof(wchar_t);
  ULONG length = 0;
  while (length < chars && CharAt(data, length) != 0)
    ++length;
  return length;
}

// Some multi-string properties arrive typed REG_SZ: more data after the first string and a double
// terminator at the end give them away. A plain string ends in one terminator after a character.
bool IsDisguisedMultiString(const unsigned char* data, ULONG size) {
  const ULONG chars = size / sizeof(wchar_t);
  if (chars < 2 || CharAt(data, chars - 1) != 0 || CharAt(data, chars - 2) != 0)
    return false;
  return (TextLength(data, size) + 1) * sizeof(wchar_t) < size;
}

// One step through the tree (parent, first child or next sibling), recorded; 0 when there is none.
using RelativeCall = CONFIGRET(WINAPI*)(PDEVINST result, DEVINST node, ULONG flags);
NCfgMgr::DevInst Relative(NCfgMgr& manager, RelativeCall call, NCfgMgr::DevInst node) {
  DEVINST result = 0;
  manager.Record(call(&result, node, 0));
  return result;
}

} // namespace

NCfgMgr& NCfgMgr::Instance() {
  static NCfgMgr instance;
  return instance;
}

bool NCfgMgr::Record(Result cr) {
  lastResult = cr;
  return cr == CR_SUCCESS;
}

NCfgMgr::DevInst NCfgMgr::LocateNode(const wchar_t* deviceId) {
  DEVINST node = 0;
  Record(ConfigManager().CM_Locate_DevNodeW(&node, const_cast<wchar_t*>(deviceId), CM_LOCATE_DEVNODE_NORMAL));
  return node;
}

NCfgMgr::DevInst NCfgMgr::LocateRoot() { return LocateNode(nullptr); }

NCfgMgr::DevInst NCfgMgr::CreateNode(DevInst parent, const wchar_t* deviceId) {
  DEVINST node = 0;
  Record(ConfigManager().CM_Create_DevNodeW(&node, const_cast<wchar_t*>(deviceId), parent,
                                            CM_CREATE_DEVNODE_NORMAL));
  return node;
}

NCfgMgr::DevInst NCfgMgr::GetParent(DevInst node) {
  return Relative(*this, ConfigManager().CM_Get_Parent, node);
}

NCfgMgr::DevInst NCfgMgr::GetChild(DevInst node) {
  return Relative(*this, ConfigManager().CM_Get_Child, node);
}

NCfgMgr::DevInst NCfgMgr::GetSibling(DevInst node) {
  return Relative(*this, ConfigManager().CM_Get_Sibling, node);
}

NCfgMgr::DevInst NCfgMgr::GetPreviousSibling(DevInst node) {
  DevInst previous = 0;
  for (DevInst current = GetChild(GetParent(node)); current != node; current = GetSibling(current)) {
    if (current == 0)
      return 0; // the chain ended without meeting node
    previous = current;
  }
  return previous;
}

bool NCfgMgr::Reenumerate(DevInst node, unsigned long flags) {
  return Record(ConfigManager().CM_Reenumerate_DevNode(node, flags));
}

bool NCfgMgr::RemoveSubTree(DevInst node) { return Record(ConfigManager().CM_Remove_SubTree(node, 0)); }

bool NCfgMgr::MoveNode(DevInst from, DevInst to) {
  return Record(ConfigManager().CM_Move_DevNode(from, to, 0));
}

bool NCfgMgr::QueryRemoveSubTree(DevInst node) {
  return Record(ConfigManager().CM_Query_Remove_SubTree(node, 0));
}

std::wstring NCfgMgr::GetDeviceId(DevInst node) {
  ULONG length = 0;
  if (!Record(ConfigManager().CM_Get_Device_ID_Size(&length, node, 0)) || length > MaxDeviceIdLength)
    return std::wstring();
  std::wstring id(length + 1, L'\0');
  // A read that fails (the id changed size meanwhile, the node went away) gives no id rather than
  // a cut or empty one.
  if (!Record(ConfigManager().CM_Get_Device_IDW(node, &id[0], length + 1, 0)))
    return std::wstring();
  id.resize(std::wcslen(id.c_str()));
  return id;
}

bool NCfgMgr::GetStatus(DevInst node, unsigned long* status, unsigned long* problem) {
  // Like every output of these calls, the numbers start at 0: a failed call leaves nothing stale.
  if (status)
    *status = 0;
  if (problem)
    *problem = 0;
  return Record(ConfigManager().CM_Get_DevNode_Status(status, problem, node, 0));
}

bool NCfgMgr::GetProperty(DevInst node, unsigned long property, NRegistryValue& value) {
  ULONG type = 0;
  ULONG size = 0;
  ConfigManager().CM_Get_DevNode_Registry_PropertyW(node, property, &type, nullptr, &size, 0);
  if (size == 0)
    return false;
  NRegistryValue read;
  unsigned char* buffer = read.Allocate(size);
  if (!buffer)
    return false;
  ULONG length = size;
  if (ConfigManager().CM_Get_DevNode_Registry_PropertyW(node, property, &type, buffer, &length, 0) !=
          CR_SUCCESS ||
      length == 0 || length > size)
    return false;
  if (length < size) { // the property shrank between the two reads: keep what was written
    NRegistryValue exact;
    exact.Assign(type, buffer, length);
    if (exact.Size() != length)
      return false;
    read = std::move(exact);
  }
  if (type == REG_SZ && IsDisguisedMultiString(read.Data(), read.Size()))
    type = REG_MULTI_SZ;
  read.SetType(type);
  value = std::move(read);
  return true;
}

NRegistryValue NCfgMgr::GetPropertyValue(DevInst node, unsigned long property) {
  NRegistryValue value;
  GetProperty(node, property, value);
  return value;
}

unsigned long NCfgMgr::GetPropertyDword(DevInst node, unsigned long property) {
  NRegistryValue value;
  if (!GetProperty(node, property, value) || value.Size() < sizeof(DWORD))
    return 0;
  return value.GetDword();
}

std::wstring NCfgMgr::GetPropertyString(DevInst node, unsigned long property) {
  NRegistryValue value;
  if (!GetProperty(node, property, value))
    return std::wstring();
  const ULONG length = TextLength(value.Data(), value.Size());
  std::wstring text(length, L'\0');
  std::memcpy(&text[0], value.Data(), length * sizeof(wchar_t));
  return text;
}

bool NCfgMgr::SetProperty(DevInst node, unsigned long property, const NRegistryValue& value) {
  return Record(
      ConfigManager().CM_Set_DevNode_Registry_PropertyW(node, property, value.Data(), value.Size(), 0));
}

bool NCfgMgr::SetPropertyDword(DevInst node, unsigned long property, unsigned long number) {
  NRegistryValue value;
  value.SetDword(number, false);
  return SetProperty(node, property, value);
}

bool NCfgMgr::SetPropertyString(DevInst node, unsigned long property, const wchar_t* text) {
  NRegistryValue value;
  value.SetStringValue(text);
  return SetProperty(node, property, value);
}

// A key is adopted only from a call that succeeded: a failed call may leave anything behind, and
// the key object would close it.
NRegistryKey NCfgMgr::OpenDevNodeKey(DevInst node, unsigned long flags, unsigned long access,
                                     unsigned long hardwareProfile, unsigned long disposition) {
  HKEY key = nullptr;
  if (!Record(ConfigManager().CM_Open_DevNode_Key(node, access, hardwareProfile, disposition, &key, flags)))
    return NRegistryKey();
  return NRegistryKey(key);
}

NRegistryKey NCfgMgr::OpenClassKey(const GUID* classGuid, unsigned long flags, unsigned long access,
                                   unsigned long disposition) {
  HKEY key = nullptr;
  if (!Record(ConfigManager().CM_Open_Class_KeyW(const_cast<GUID*>(classGuid), nullptr, access, disposition,
                                                 &key, flags)))
    return NRegistryKey();
  return NRegistryKey(key);
}

NRegistryKey NCfgMgr::OpenClassKey(const wchar_t* className, unsigned long flags, unsigned long access,
                                   unsigned long disposition) {
  HKEY key = nullptr;
  if (!Record(ConfigManager().CM_Open_Class_KeyW(nullptr, className, access, disposition, &key, flags)))
    return NRegistryKey();
  return NRegistryKey(key);
}

std::wstring NCfgMgr::GetClassGuidText(DevInst node) {
  // The root device node has no class property of its own; it stands for the computer. A root
  // that cannot be located is no reason to report a node as the computer.
  const DevInst root = LocateRoot();
  if (root != 0 && node == root)
    return GuidText(SetupClass::Computer);
  return GetPropertyString(node, CM_DRP_CLASSGUID);
}

NHardwareTree::Node NCfgMgr::NullNode() { return NHardwareTree::Node(); }

} // namespace Native
} // namespace Tavrin
