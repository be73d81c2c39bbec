/*
 * Gives each tree node its relatives, texts and registry keys by handing its handle to the single
 * NCfgMgr object, so failed calls come back as the null node, empty text or an unopened key.
 * Collect fills the set by walking a subtree with NTreeWalk and matching class GUIDs.
 * CommonAncestor then climbs parents from the smallest-handle member and tests ancestry against
 * the rest.
 */
#include "native/hardware/NHardwareTree.h"

#include "native/hardware/NCfgMgr.h"
#include "native/hardware/NGuid.h"
#include "native/hardware/NTreeWalk.h"

#include <windows.h>

#include <cfgmgr32.h>

#include <iterator>

namespace Tavrin {
namespace Native {

using Node = NHardwareTree::Node;

Node Node::root() const { return Node(NCfgMgr::Instance().LocateRoot()); }

Node Node::parent() const { return Node(NCfgMgr::Instance().GetParent(devInst)); }

Node Node::first_child() const { return Node(NCfgMgr::Instance().GetChild(devInst)); }

Node Node::previous_sibling() const { return Node(NCfgMgr::Instance().GetPreviousSibling(devInst)); }

Node Node::next_sibling() const { return Node(NCfgMgr::Instance().GetSibling(devInst)); }

std::wstring Node::DeviceId() const { return NCfgMgr::Instance().GetDeviceId(devInst); }

std::wstring Node::ClassGuidText() const { return NCfgMgr::Instance().GetClassGuidText(devInst); }

NRegistryKey Node::OpenKey(unsigned long flags, unsigned long access) const {
  // Hardware profile 0 with RegDisposition_OpenExisting: only a key that already exists is opened,
  // and none is created.
  return NCfgMgr::Instance().OpenDevNodeKey(devInst, flags, access, 0, RegDisposition_OpenExisting);
}

NRegistryKey Node::OpenHardwareKey(unsigned long access) const {
  return OpenKey(CM_REGISTRY_HARDWARE, access);
}

NRegistryKey Node::OpenSoftwareKey(unsigned long access) const {
  return OpenKey(CM_REGISTRY_SOFTWARE, access);
}

NRegistryKey Node::OpenUserKey(unsigned long access) const { return OpenKey(CM_REGISTRY_USER, access); }

NRegistryKey Node::OpenConfigKey(unsigned long access) const { return OpenKey(CM_REGISTRY_CONFIG, access); }

NRegistryKey Node::OpenClassKey(unsigned long flags, unsigned long access) const {
  // A node with no class property gives empty text, which parses to GUID_NULL, so the GUID_NULL
  // class key is requested.
  const NGuid classGuid(ClassGuidText().c_str());
  return NCfgMgr::Instance().OpenClassKey(&classGuid, flags, access, RegDisposition_OpenExisting);
}

NRegistryKey Node::OpenInstallerClassKey(unsigned long access) const {
  return OpenClassKey(CM_OPEN_CLASS_KEY_INSTALLER, access);
}

NRegistryKey Node::OpenInterfaceClassKey(unsigned long access) const {
  return OpenClassKey(CM_OPEN_CLASS_KEY_INTERFACE, access);
}

// Depth first, children in sibling order; below a matching node nothing is searched.
void NHardwareTree::Collect(const GUID* classGuid, const Node& start) {
  const NGuid target(classGuid);
  for (NTreeWalk<Node> walk(start); !walk.AtEnd(); walk.Next()) {
    const Node& node = walk.Current();
    // A null classGuid makes the target GUID_NULL, which matches nodes whose empty class text also
    // parses to GUID_NULL; a node already in the set is not added twice.
    if (NGuid(node.copy().ClassGuidText().c_str()) == target) {
      members.insert(node);
      walk.SkipChildren();
    }
  }
}

Node NHardwareTree::CommonAncestor() const {
  if (members.empty())
    return Node();
  const Node none = NCfgMgr::NullNode();
  // The first member is tried before its ancestors. For members {5, 9}, where 5 is 9's parent, 5
  // is returned at once. The loop stops when the root's parent comes back null.
  for (Node candidate = *members.begin(); candidate != none; candidate.move_to_parent()) {
    bool all = true;
    // A lone member leaves this loop empty, so it returns itself.
    for (auto member = std::next(members.begin()); all && member != members.end(); ++member)
      all = candidate.is_ancestor_of(*member);
    if (all)
      return candidate;
  }
  return Node();
}

} // namespace Native
} // namespace Tavrin
