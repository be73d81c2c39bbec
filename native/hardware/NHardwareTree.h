#pragma once
// The device tree as values: a Node holds one device-node handle and answers every question
// through NCfgMgr; an NHardwareTree is an ordered set of the nodes of one setup class, with the
// lowest node above all of them. Platform failures give null nodes, empty texts and keys that are
// not open; nothing here throws on its own account.

#include "native/hardware/tree_node.h"
#include "native/registry/NRegistryKey.h"

#include <cstddef>
#include <set>
#include <string>

struct _GUID;

namespace Tavrin {
namespace Native {

class NHardwareTree {
public:
  class Node final : public tree_node<Node, Node, Node const> {
  public:
    // The null node (handle 0): no such node.
    Node() = default;
    explicit Node(unsigned long handle) : devInst(handle) {}
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;
    ~Node() = default;

    Node& self() override { return *this; }
    Node copy() const override { return *this; }
    // The platform's root device node, whatever this node holds.
    Node root() const override;
    Node null() const override { return Node(); }
    Node parent() const override;
    Node first_child() const override;
    Node previous_sibling() const override;
    Node next_sibling() const override;

    // The device instance id, or empty text.
    std::wstring DeviceId() const;
    // The braced class GUID text: the Computer class for the root device node, otherwise the
    // node's class property, empty when it has none.
    std::wstring ClassGuidText() const;

    // The node's registry keys in the current hardware profile, opened when they exist.
    NRegistryKey OpenHardwareKey(unsigned long access) const;
    NRegistryKey OpenSoftwareKey(unsigned long access) const;
    NRegistryKey OpenUserKey(unsigned long access) const;
    NRegistryKey OpenConfigKey(unsigned long access) const;
    // The installer and interface keys of the node's setup class.
    NRegistryKey OpenInstallerClassKey(unsigned long access) const;
    NRegistryKey OpenInterfaceClassKey(unsigned long access) const;

    friend bool operator==(const Node& a, const Node& b) { return a.devInst == b.devInst; }
    friend bool operator!=(const Node& a, const Node& b) { return a.devInst != b.devInst; }
    // By handle value: the order of NHardwareTree, with no meaning in the device tree.
    friend bool operator<(const Node& a, const Node& b) { return a.devInst < b.devInst; }

    // The device-node handle (DEVINST); 0 is the null node.
    unsigned long devInst = 0;

  private:
    NRegistryKey OpenKey(unsigned long flags, unsigned long access) const;
    NRegistryKey OpenClassKey(unsigned long flags, unsigned long access) const;
  };

  using Members = std::set<Node>;
  using value_type = Members::value_type;
  using size_type = Members::size_type;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;

  // Adds every node of the setup class (null: GUID_NULL, the nodes without a class) found in the
  // subtree of start, depth first; below a matching node nothing more is searched.
  void Collect(const _GUID* classGuid, const Node& start);
  // The lowest node that is a proper ancestor of every member but the first (the one with the
  // smallest handle), or that first member itself when it is alone; the null node when the set
  // is empty or the nodes meet nowhere.
  Node CommonAncestor() const;

  std::pair<iterator, bool> insert(const Node& node) { return members.insert(node); }
  size_type erase(const Node& node) { return members.erase(node); }
  void clear() { members.clear(); }
  iterator find(const Node& node) const { return members.find(node); }
  size_type count(const Node& node) const { return members.count(node); }
  size_type size() const { return members.size(); }
  bool empty() const { return members.empty(); }
  const_iterator begin() const { return members.begin(); }
  const_iterator end() const { return members.end(); }

private:
  Members members;
};

} // namespace Native
} // namespace Tavrin
