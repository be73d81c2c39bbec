#pragma once
// The depth-first walk of a tree of node values (tree_node's kind: null(), first_child(),
// next_sibling()): pre-order, children in sibling order, within the subtree of its start node. A
// visit may skip the children of the node it is at. The path from the start to the current node
// is kept on the heap, one cursor per level, so that no depth of tree can exhaust the stack; no
// parent is asked for, and neither are the start node's own siblings.
//
//   for (NTreeWalk<Node> walk(start); !walk.AtEnd(); walk.Next())
//     if (Wanted(walk.Current()))
//       walk.SkipChildren();

#include <utility>
#include <vector>

namespace Tavrin {
namespace Native {

template <class Node> class NTreeWalk {
public:
  // At start; a null start walks nothing.
  explicit NTreeWalk(const Node& start) : none(start.null()) {
    if (start != none)
      path.push_back(start);
  }

  bool AtEnd() const { return path.empty(); }
  // The node the walk is at (not at the end).
  const Node& Current() const { return path.back(); }
  // The children of the current node are not visited: Next() goes on past them.
  void SkipChildren() { skipChildren = true; }

  // On to the current node's first child (unless its children are skipped), else to its next
  // sibling, else to the next sibling of the nearest ancestor below the start that has one; the
  // walk ends when it is back at the start.
  void Next() {
    if (!std::exchange(skipChildren, false)) {
      Node child = path.back().first_child();
      if (child != none) {
        path.push_back(std::move(child));
        return;
      }
    }
    while (path.size() > 1) {
      Node& cursor = path.back();
      cursor = cursor.next_sibling();
      if (cursor != none)
        return;
      path.pop_back();
    }
    path.clear();
  }

private:
  Node none;
  std::vector<Node> path;
  bool skipChildren = false;
};

} // namespace Native
} // namespace Tavrin
