/*
 * Replaces Configuration Manager calls with an in-memory device tree for tests. The constructor
 * points entries of the table from `calls.Table()` at static functions of FakeDeviceTreeCalls,
 * which reach the fake through a file-scope pointer, so only one fake may exist at a time. Each
 * faked call records its arguments with Note, acts on the `devices` map keyed by DEVINST, and
 * returns through Done, which first runs `afterCall` so a test script can change the tree between
 * calls. Removed devices stay in the map, marked `removed`, and Find hides them. Tests build the
 * tree with Add and the property setters, then read Calls, TotalCalls and Last.
 */
#include "FakeDeviceTree.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <stdexcept>

namespace TestSupport {

namespace {
// Set by the constructor and cleared by the destructor; the static calls dereference it unchecked,
// so the table entries must only be called while a fake exists.
FakeDeviceTree* current = nullptr;

// Compares lengths first, then each wide character upper-cased, so L"root\\x\\0" matches
// L"ROOT\\X\\0"; `b` must not be null because wcslen reads it.
bool SameId(const std::wstring& a, const wchar_t* b) {
  const size_t length = std::wcslen(b);
  if (a.size() != length)
    return false;
  for (size_t i = 0; i < length; ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i]))
      return false;
  }
  return true;
}

// Opens HKEY_CURRENT_USER\Software with the requested access, or KEY_READ when access is 0; gives
// null on failure, and the caller owns a returned key.
HKEY OpenSomeKey(REGSAM access) {
  HKEY key = nullptr;
  return RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, access ? access : KEY_READ, &key) == ERROR_SUCCESS
             ? key
             : nullptr;
}
} // namespace

// Static functions with the table's signatures; each one notes its arguments before doing anything
// and ends in Done, so failed calls are counted and reach afterCall as well.
struct FakeDeviceTreeCalls {
  static FakeDeviceTree& Tree() { return *current; }

  // Runs afterCall after the call's own change to the tree and before the result goes back to the
  // code under test.
  static CONFIGRET Done(const std::string& name, CONFIGRET result) {
    Tree().After(name);
    return result;
  }

  // Shared by the parent, child and sibling calls: a missing or removed node gives
  // CR_INVALID_DEVNODE, and a pick of 0 means "none" and gives CR_NO_SUCH_DEVNODE; `*result` is
  // written only on success.
  static CONFIGRET Relative(const std::string& name, PDEVINST result, DEVINST node,
                            DEVINST (*pick)(FakeDeviceTree&, FakeDeviceTree::Device&, DEVINST)) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = node;
    Tree().Note(name, arguments);
    FakeDeviceTree::Device* device = Tree().Find(node);
    if (!device)
      return Done(name, CR_INVALID_DEVNODE);
    DEVINST found = pick(Tree(), *device, node);
    if (!found)
      return Done(name, CR_NO_SUCH_DEVNODE);
    *result = found;
    return Done(name, CR_SUCCESS);
  }

  // Records the id in `className`, with `hasClassName` telling a null id from an empty one; flags
  // are recorded and not used.
  static CONFIGRET WINAPI LocateDevNode(PDEVINST node, DEVINSTID_W deviceId, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.flags = flags;
    arguments.hasClassName = deviceId != nullptr;
    if (deviceId)
      arguments.className = deviceId;
    Tree().Note("LocateDevNode", arguments);
    // A null or empty id finds the root, unless a test has set locateRootResult to a failure to
    // return instead.
    if (!deviceId || !*deviceId) {
      if (Tree().locateRootResult != CR_SUCCESS)
        return Done("LocateDevNode", Tree().locateRootResult);
      *node = FakeDeviceTree::RootHandle;
      return Done("LocateDevNode", CR_SUCCESS);
    }
    // Removed devices are skipped, so an id whose device was removed is no longer found.
    for (auto& [handle, device] : Tree().devices) {
      if (!device.removed && SameId(device.instanceId, deviceId)) {
        *node = handle;
        return Done("LocateDevNode", CR_SUCCESS);
      }
    }
    return Done("LocateDevNode", CR_NO_SUCH_DEVNODE);
  }

  // Needs a live parent, a non-empty id and no live device with that id in any case; because
  // removed devices are ignored here, a removed id can be created again.
  static CONFIGRET WINAPI CreateDevNode(PDEVINST node, DEVINSTID_W deviceId, DEVINST parent, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = parent;
    arguments.flags = flags;
    arguments.className = deviceId ? deviceId : L"";
    Tree().Note("CreateDevNode", arguments);
    if (!Tree().Find(parent))
      return Done("CreateDevNode", CR_INVALID_DEVNODE);
    if (!deviceId || !*deviceId)
      return Done("CreateDevNode", CR_INVALID_DEVICE_ID);
    for (auto& [handle, device] : Tree().devices) {
      if (!device.removed && SameId(device.instanceId, deviceId))
        return Done("CreateDevNode", CR_ALREADY_SUCH_DEVNODE);
    }
    // The new handle is one past the largest in the map; with handles 1 and 7 present it is 8.
    // Removed devices stay in the map, so their handles are never given out again, and the root
    // added by the constructor keeps the map from being empty.
    const DEVINST handle = Tree().devices.rbegin()->first + 1;
    Tree().Add(handle, parent, deviceId);
    *node = handle;
    return Done("CreateDevNode", CR_SUCCESS);
  }

  static CONFIGRET WINAPI GetParent(PDEVINST result, DEVINST node, ULONG) {
    return Relative("GetParent", result, node,
                    [](FakeDeviceTree&, FakeDeviceTree::Device& device, DEVINST) { return device.parent; });
  }

  // The first child in the order it was added to its parent.
  static CONFIGRET WINAPI GetChild(PDEVINST result, DEVINST node, ULONG) {
    return Relative("GetChild", result, node, [](FakeDeviceTree&, FakeDeviceTree::Device& device, DEVINST) {
      return device.children.empty() ? DEVINST(0) : device.children.front();
    });
  }

  // The child that follows `self` in its parent's list; the last child, or a node whose parent is
  // gone, has no sibling and yields CR_NO_SUCH_DEVNODE.
  static CONFIGRET WINAPI GetSibling(PDEVINST result, DEVINST node, ULONG) {
    return Relative("GetSibling", result, node,
                    [](FakeDeviceTree& tree, FakeDeviceTree::Device& device, DEVINST self) {
                      FakeDeviceTree::Device* parent = tree.Find(device.parent);
                      if (!parent)
                        return DEVINST(0);
                      auto at = std::find(parent->children.begin(), parent->children.end(), self);
                      if (at == parent->children.end() || at + 1 == parent->children.end())
                        return DEVINST(0);
                      return *(at + 1);
                    });
  }

  // A call on one node (and another for a move); its work runs on success, before the script.
  static CONFIGRET NodeOnly(const std::string& name, DEVINST node, DEVINST other, ULONG flags,
                            const std::function<void(FakeDeviceTree::Device&)>& work = nullptr) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = node;
    arguments.other = other;
    arguments.flags = flags;
    Tree().Note(name, arguments);
    FakeDeviceTree::Device* device = Tree().Find(node);
    // An `other` of 0 means the call names one node; otherwise that node must be live too, or
    // nothing is done.
    if (!device || (other && !Tree().Find(other)))
      return Done(name, CR_INVALID_DEVNODE);
    if (work)
      work(*device);
    return Done(name, CR_SUCCESS);
  }

  // Checks and records the node; the tree is not changed.
  static CONFIGRET WINAPI ReenumerateDevNode(DEVINST node, ULONG flags) {
    return NodeOnly("ReenumerateDevNode", node, 0, flags);
  }

  static CONFIGRET WINAPI RemoveSubTree(DEVINST node, ULONG flags) {
    // Marks the node and everything below it removed and unlinks it from its parent, through
    // Remove.
    return NodeOnly("RemoveSubTree", node, 0, flags,
                    [node](FakeDeviceTree::Device&) { Tree().Remove(node); });
  }

  static CONFIGRET WINAPI MoveDevNode(DEVINST from, DEVINST to, ULONG flags) {
    // Both nodes must be live, but the tree is not changed.
    return NodeOnly("MoveDevNode", from, to, flags);
  }

  static CONFIGRET WINAPI QueryRemoveSubTree(DEVINST node, ULONG flags) {
    return NodeOnly("QueryRemoveSubTree", node, 0, flags);
  }

  // The length in characters without a terminator: the root's L"HTREE\\ROOT\\0" gives 12.
  static CONFIGRET WINAPI GetDeviceIdSize(PULONG length, DEVINST node, ULONG flags) {
    return NodeOnly("GetDeviceIdSize", node, 0, flags, [length](FakeDeviceTree::Device& device) {
      *length = static_cast<ULONG>(device.instanceId.size());
    });
  }

  // As the platform: a buffer too small takes as much of the id as fits, without a terminator.
  static CONFIGRET WINAPI GetDeviceId(DEVINST node, PWCHAR buffer, ULONG bufferLength, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = node;
    arguments.flags = flags;
    // The buffer length is recorded in `other`.
    arguments.other = bufferLength;
    Tree().Note("GetDeviceId", arguments);
    FakeDeviceTree::Device* device = Tree().Find(node);
    if (!device)
      return Done("GetDeviceId", CR_INVALID_DEVNODE);
    const std::wstring& id = device->instanceId;
    // With a 12-character id, a length of 13 copies 12 characters and a terminator and succeeds; a
    // length of 12 copies 12 with no terminator and gives CR_BUFFER_SMALL; 5 copies 5.
    const size_t copied = std::min<size_t>(id.size(), bufferLength);
    std::copy(id.begin(), id.begin() + copied, buffer);
    if (copied < bufferLength)
      buffer[copied] = 0;
    return Done("GetDeviceId", id.size() < bufferLength ? CR_SUCCESS : CR_BUFFER_SMALL);
  }

  // Gives the device's `status` and `problem` fields as the test set them.
  static CONFIGRET WINAPI GetDevNodeStatus(PULONG status, PULONG problem, DEVINST node, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = node;
    arguments.flags = flags;
    Tree().Note("GetDevNodeStatus", arguments);
    FakeDeviceTree::Device* device = Tree().Find(node);
    if (!device)
      return Done("GetDevNodeStatus", CR_INVALID_DEVNODE);
    *status = device->status;
    *problem = device->problem;
    return Done("GetDevNodeStatus", CR_SUCCESS);
  }

  static CONFIGRET WINAPI GetDevNodeRegistryProperty(DEVINST node, ULONG property, PULONG type, PVOID buffer,
                                                     PULONG length, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = node;
    arguments.property = property;
    arguments.flags = flags;
    // `*length` is read only when there is a buffer; a size query records 0.
    arguments.other = buffer ? *length : 0;
    // The size query and the read are counted apart.
    const std::string name = buffer ? "GetDevNodeRegistryProperty" : "GetDevNodeRegistryPropertySize";
    Tree().Note(name, arguments);
    FakeDeviceTree::Device* device = Tree().Find(node);
    if (!device)
      return Done(name, CR_INVALID_DEVNODE);
    auto found = device->properties.find(property);
    if (found == device->properties.end())
      return Done(name, CR_NO_SUCH_VALUE);
    const FakeDeviceTree::Property& value = found->second;
    // The type is written even when the result is CR_BUFFER_SMALL.
    if (type)
      *type = value.type;
    const ULONG size = static_cast<ULONG>(value.bytes.size());
    // A null buffer, or one smaller than the value, only gets the needed size: a 24-byte value
    // with `*length` 16 sets 24 and copies nothing.
    if (!buffer || *length < size) {
      *length = size;
      return Done(name, CR_BUFFER_SMALL);
    }
    if (size)
      std::memcpy(buffer, value.bytes.data(), size);
    *length = size;
    return Done(name, CR_SUCCESS);
  }

  // Writing to a property the device lacks creates it; a null buffer stores no bytes.
  static CONFIGRET WINAPI SetDevNodeRegistryProperty(DEVINST node, ULONG property, PCVOID buffer,
                                                     ULONG length, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = node;
    arguments.property = property;
    arguments.flags = flags;
    if (buffer)
      arguments.bytes.assign(static_cast<const BYTE*>(buffer), static_cast<const BYTE*>(buffer) + length);
    Tree().Note("SetDevNodeRegistryProperty", arguments);
    FakeDeviceTree::Device* device = Tree().Find(node);
    if (!device)
      return Done("SetDevNodeRegistryProperty", CR_INVALID_DEVNODE);
    FakeDeviceTree::Property& value = device->properties[property];
    // A property whose type is still REG_NONE is given hardware and compatible ids as
    // REG_MULTI_SZ, config flags as REG_DWORD and any other as REG_SZ; a type already set is kept.
    if (value.type == REG_NONE) // the platform knows each property's type
      value.type = property == CM_DRP_HARDWAREID || property == CM_DRP_COMPATIBLEIDS ? REG_MULTI_SZ
                   : property == CM_DRP_CONFIGFLAGS                                  ? REG_DWORD
                                                                                     : REG_SZ;
    value.bytes = arguments.bytes;
    return Done("SetDevNodeRegistryProperty", CR_SUCCESS);
  }

  static CONFIGRET WINAPI OpenDevNodeKey(DEVINST node, REGSAM access, ULONG hardwareProfile,
                                         REGDISPOSITION disposition, PHKEY key, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.node = node;
    arguments.access = access;
    arguments.hardwareProfile = hardwareProfile;
    arguments.disposition = disposition;
    arguments.flags = flags;
    Tree().Note("OpenDevNodeKey", arguments);
    FakeDeviceTree::Device* device = Tree().Find(node);
    if (!device)
      return Done("OpenDevNodeKey", CR_INVALID_DEVNODE);
    // `keys` holds the flag values for which the device has a key; other flags give
    // CR_NO_SUCH_REGISTRY_KEY. The hardware profile and disposition are only recorded.
    if (!device->keys.count(flags))
      return Done("OpenDevNodeKey", CR_NO_SUCH_REGISTRY_KEY);
    *key = OpenSomeKey(access);
    return Done("OpenDevNodeKey", *key ? CR_SUCCESS : CR_REGISTRY_ERROR);
  }

  static CONFIGRET WINAPI OpenClassKey(LPGUID classGuid, LPCWSTR className, REGSAM access,
                                       REGDISPOSITION disposition, PHKEY key, ULONG flags) {
    FakeDeviceTree::Arguments arguments;
    arguments.access = access;
    arguments.disposition = disposition;
    arguments.flags = flags;
    arguments.hasClassGuid = classGuid != nullptr;
    if (classGuid)
      arguments.classGuid = *classGuid;
    arguments.hasClassName = className != nullptr;
    if (className)
      arguments.className = className;
    Tree().Note("OpenClassKey", arguments);
    bool exists = false;
    // A GUID, when given, decides alone; with neither a GUID nor a name no key exists. Names
    // compare case-insensitively.
    if (classGuid) {
      for (const GUID& known : Tree().classKeysByGuid)
        exists = exists || IsEqualGUID(known, *classGuid);
    } else if (className) {
      for (const std::wstring& known : Tree().classKeysByName)
        exists = exists || SameId(known, className);
    }
    if (!exists)
      return Done("OpenClassKey", CR_NO_SUCH_REGISTRY_KEY);
    *key = OpenSomeKey(access);
    return Done("OpenClassKey", *key ? CR_SUCCESS : CR_REGISTRY_ERROR);
  }
};

// Throws before changing anything when another fake exists. Sets `current` and then the root,
// whose handle RootHandle every other device descends from.
FakeDeviceTree::FakeDeviceTree() {
  if (current)
    throw std::logic_error("FakeDeviceTree: one fake at a time");
  Tavrin::Native::ConfigManagerTable& table = calls.Table();
  table.CM_Locate_DevNodeW = FakeDeviceTreeCalls::LocateDevNode;
  table.CM_Create_DevNodeW = FakeDeviceTreeCalls::CreateDevNode;
  table.CM_Get_Parent = FakeDeviceTreeCalls::GetParent;
  table.CM_Get_Child = FakeDeviceTreeCalls::GetChild;
  table.CM_Get_Sibling = FakeDeviceTreeCalls::GetSibling;
  table.CM_Reenumerate_DevNode = FakeDeviceTreeCalls::ReenumerateDevNode;
  table.CM_Remove_SubTree = FakeDeviceTreeCalls::RemoveSubTree;
  table.CM_Move_DevNode = FakeDeviceTreeCalls::MoveDevNode;
  table.CM_Query_Remove_SubTree = FakeDeviceTreeCalls::QueryRemoveSubTree;
  table.CM_Get_Device_ID_Size = FakeDeviceTreeCalls::GetDeviceIdSize;
  table.CM_Get_Device_IDW = FakeDeviceTreeCalls::GetDeviceId;
  table.CM_Get_DevNode_Status = FakeDeviceTreeCalls::GetDevNodeStatus;
  table.CM_Get_DevNode_Registry_PropertyW = FakeDeviceTreeCalls::GetDevNodeRegistryProperty;
  table.CM_Set_DevNode_Registry_PropertyW = FakeDeviceTreeCalls::SetDevNodeRegistryProperty;
  table.CM_Open_DevNode_Key = FakeDeviceTreeCalls::OpenDevNodeKey;
  table.CM_Open_Class_KeyW = FakeDeviceTreeCalls::OpenClassKey;
  current = this;
  devices[RootHandle].instanceId = L"HTREE\\ROOT\\0";
}

// Leaves `current` null so a new fake can be made.
FakeDeviceTree::~FakeDeviceTree() { current = nullptr; }

// Handle 0 stands for "none" in the tree calls and is refused; a handle held by a removed device
// is taken too. The parent must be live. The class text is stored with a terminator as a REG_SZ
// class GUID, so 38 characters take 78 bytes. The child joins the end of its parent's list, which
// fixes GetChild and GetSibling order.
DEVINST FakeDeviceTree::Add(DEVINST handle, DEVINST parent, const std::wstring& instanceId,
                            const wchar_t* classText) {
  if (!handle || devices.count(handle) || !Find(parent))
    throw std::logic_error("FakeDeviceTree::Add: handle taken or parent unknown");
  Device& device = devices[handle];
  device.parent = parent;
  device.instanceId = instanceId;
  if (classText)
    SetStringProperty(handle, CM_DRP_CLASSGUID, REG_SZ, std::wstring(classText) + L'\0');
  devices[parent].children.push_back(handle);
  return handle;
}

void FakeDeviceTree::SetProperty(DEVINST handle, ULONG property, ULONG type, const std::vector<BYTE>& bytes) {
  // at() throws for a handle never added; a removed device still accepts properties. The whole
  // value is replaced.
  devices.at(handle).properties[property] = Property{type, bytes};
}

// The caller supplies every NUL; each character takes sizeof(wchar_t) bytes, so 5 characters give
// 10 bytes.
void FakeDeviceTree::SetStringProperty(DEVINST handle, ULONG property, ULONG type,
                                       const std::wstring& textWithNuls) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(textWithNuls.data());
  SetProperty(handle, property, type,
              std::vector<BYTE>(bytes, bytes + textWithNuls.size() * sizeof(wchar_t)));
}

// Unlinks the node from a live parent so GetChild and GetSibling pass over it, then walks the
// subtree with a stack, marking each device removed; the removed devices keep their own child
// lists.
void FakeDeviceTree::Remove(DEVINST handle) {
  Device& device = devices.at(handle);
  if (Device* parent = Find(device.parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
  }
  std::vector<DEVINST> below{handle};
  while (!below.empty()) {
    Device& gone = devices.at(below.back());
    below.pop_back();
    gone.removed = true;
    below.insert(below.end(), gone.children.begin(), gone.children.end());
  }
}

// A name never called counts 0.
int FakeDeviceTree::Calls(const std::string& name) const {
  auto found = counts.find(name);
  return found == counts.end() ? 0 : found->second;
}

// Sums every name, so a size query and a read of one property count as two calls.
int FakeDeviceTree::TotalCalls() const {
  int total = 0;
  for (const auto& entry : counts)
    total += entry.second;
  return total;
}

// at() throws when the call was never made.
const FakeDeviceTree::Arguments& FakeDeviceTree::Last(const std::string& name) const { return last.at(name); }

// Null both for an unknown handle and for a removed device.
FakeDeviceTree::Device* FakeDeviceTree::Find(DEVINST handle) {
  auto found = devices.find(handle);
  return found == devices.end() || found->second.removed ? nullptr : &found->second;
}

// Called before each fake acts, so a call that fails still counts and keeps its arguments; later
// calls of a name overwrite the earlier arguments.
void FakeDeviceTree::Note(const std::string& name, const Arguments& arguments) {
  ++counts[name];
  last[name] = arguments;
}

void FakeDeviceTree::After(const std::string& name) {
  if (afterCall)
    afterCall(name);
}

} // namespace TestSupport
