#include "native/hardware/NHardwareTree.h"

#include "native/hardware/NCfgMgr.h"
#include "native/hardware/NGuid.h"

#include <windows.h>

#include <cfgmgr32.h>

#include <iterator>
#include <vector>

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
  const NGuid classGuid(ClassGuidText().c_str());
  return NCfgMgr::Instance().OpenClassKey(&classGuid, flags, access, RegDisposition_OpenExisting);
}

NRegistryKey Node::OpenInstallerClassKey(unsigned long access) const {
  return OpenClassKey(CM_OPEN_CLASS_KEY_INSTALLER, access);
}

NRegistryKey Node::OpenInterfaceClassKey(unsigned long access) const {
  return OpenClassKey(CM_OPEN_CLASS_KEY_INTERFACE, access);
}

// Depth first, children in sibling order, as a recursion would walk, but with the path kept on the
// heap so that no depth of tree can exhaust the stack: one cursor per level, each at the child
// being looked at.
void NHardwareTree::Collect(const GUID* classGuid, const Node& start) {
  const Node none = NCfgMgr::NullNode();
  if (start == none) // no node: nothing to search
    return;
  const NGuid target(classGuid);
  auto matches = [&target](const Node& node) { return NGuid(node.copy().ClassGuidText().c_str()) == target; };
  if (matches(start)) {
    members.insert(start);
    return;
  }
  std::vector<Node> path{start.copy().move_to_first_child()};
  while (!path.empty()) {
    Node current = path.back();
    if (current == none) { // this level's children are done: on to the next sibling above
      path.pop_back();
      if (!path.empty())
        path.back().move_to_next_sibling();
    } else if (matches(current)) { // below a match nothing is searched
      members.insert(current);
      path.back().move_to_next_sibling();
    } else {
      path.push_back(current.move_to_first_child());
    }
  }
}

Node NHardwareTree::CommonAncestor() const {
  if (members.empty())
    return Node();
  const Node none = NCfgMgr::NullNode();
  for (Node candidate = *members.begin(); candidate != none; candidate.move_to_parent()) {
    bool all = true;
    for (auto member = std::next(members.begin()); all && member != members.end(); ++member)
      all = candidate.is_ancestor_of(*member);
    if (all)
      return candidate;
  }
  return Node();
}

} // namespace Native
} // namespace Tavrin
