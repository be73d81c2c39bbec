#pragma once
// A navigable tree node in the abstract: the virtual operations name a node's relatives, and the
// few plain operations move along them and test ancestry, for any Derived that is its own Value.
// Nodes are values: there is no virtual destructor, and a node is never deleted through this base.
//
// The order of the virtual operations is part of the class's layout and stays as it is; the two
// reserved links are kept for later relatives and give the null node until a node type says more.

namespace Tavrin {
namespace Native {

template <class Derived, class Value, class ConstValue> class tree_node {
public:
  using value_type = Value;
  using const_value_type = ConstValue;

  // The node itself, as its own type.
  virtual Derived& self() = 0;
  virtual Value copy() const = 0;
  // The top of the tree: climbs the parents until one has none (a loop, not a recursion, so that
  // no depth of tree can exhaust the stack).
  virtual Value root() const {
    const Value none = null();
    Value top = copy();
    for (Value up = parent(); up != none; up = up.parent())
      top = up;
    return top;
  }
  // The node that stands for no node; every missing relative is this one.
  virtual Value null() const = 0;
  virtual Value parent() const = 0;
  virtual Value first_child() const = 0;
  virtual Value previous_sibling() const = 0;
  virtual Value next_sibling() const = 0;
  virtual Value reserved_link_1() const { return null(); }
  virtual Value reserved_link_2() const { return null(); }

  Derived& move_to_parent() {
    Derived& node = self();
    node = node.parent();
    return node;
  }
  Derived& move_to_first_child() {
    Derived& node = self();
    node = node.first_child();
    return node;
  }
  Derived& move_to_next_sibling() {
    Derived& node = self();
    node = node.next_sibling();
    return node;
  }

  // True when this node is a proper ancestor of other; a node is not its own ancestor.
  bool is_ancestor_of(const Derived& other) const {
    const Derived& me = static_cast<const Derived&>(*this);
    const Value none = null();
    for (Value up = other.parent(); up != none; up = up.parent()) {
      if (up == me)
        return true;
    }
    return false;
  }

protected:
  tree_node() = default;
  tree_node(const tree_node&) = default;
  tree_node& operator=(const tree_node&) = default;
  ~tree_node() = default;
};

} // namespace Native
} // namespace Tavrin
