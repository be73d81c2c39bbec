/*
 * Tests the device-tree Node, the generic tree_node base, the depth-first NTreeWalk and the
 * NHardwareTree set against a FakeDeviceTree that the fixture fills in SetUp with the tree drawn
 * below. Node holds only a DEVINST handle and asks the configuration manager for relatives, device
 * ids, class text and registry keys, so the tests check both the answers and the arguments and
 * call counts the fake records. NTreeWalk also drives the array-backed ArrayNode, showing it works
 * over any tree_node. NHardwareTree is a set of nodes ordered by handle; Collect adds one setup
 * class's nodes without entering a match's subtree, and CommonAncestor gives the lowest node that
 * is or contains every member.
 */
#include "native/hardware/NCfgMgr.h"
#include "native/hardware/NHardwareTree.h"
#include "native/hardware/NTreeWalk.h"
#include "native/hardware/SetupClassGuids.h"

#include "tests/support/FakeDeviceTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Tavrin::Native::NCfgMgr;
using Tavrin::Native::NHardwareTree;
using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NTreeWalk;
using Tavrin::Native::tree_node;
using Node = NHardwareTree::Node;
using TestSupport::FakeDeviceTree;
namespace SetupClass = Tavrin::Native::SetupClass;

namespace {

// Braced class GUID texts, used both as stored class properties and as the ClassGuidText results
// the tests expect.
const wchar_t* const ComputerText = L"{4D36E966-E325-11CE-BFC1-08002BE10318}";
const wchar_t* const SystemText = L"{4D36E97D-E325-11CE-BFC1-08002BE10318}";
const wchar_t* const UsbText = L"{36FC9E60-C465-11CF-8056-444553540000}";
const wchar_t* const DiskDriveText = L"{4D36E967-E325-11CE-BFC1-08002BE10318}";
// The same GUID as DiskDriveText in lower case, given to Disk2 so that class matching has to
// compare GUID values rather than text.
const wchar_t* const DiskDriveLowerText = L"{4d36e967-e325-11ce-bfc1-08002be10318}";
const wchar_t* const HdcText = L"{4D36E96A-E325-11CE-BFC1-08002BE10318}";
const wchar_t* const CdRomText = L"{4D36E965-E325-11CE-BFC1-08002BE10318}";
const wchar_t* const SoundText = L"{4D36E96C-E325-11CE-BFC1-08002BE10318}";

// Handles other than the root are chosen freely, so handle order differs from walk order: Legacy
// (0x150) sorts before NoClass (0x205) though the walk reaches it last.
constexpr DEVINST Root = FakeDeviceTree::RootHandle;
// root (its own class property says Sound)
// +- 0x300 ACPI\HAL\0 (System)
// |  +- 0x210 PCI\USBHOST (Usb)
// |  |  +- 0x120 USB\HUB (Usb)
// |  |  |  +- 0x400 USB\DISK1 (DiskDrive)
// |  |  +- 0x410 USB\DISK2 (DiskDrive, in lower case)
// |  +- 0x220 PCI\IDE (Hdc)
// |  |  +- 0x405 IDE\DISK0 (DiskDrive)
// |  |  +- 0x130 IDE\CDROM (CdRom)
// |  +- 0x205 PCI\NOCLASS (no class)
// |     +- 0x500 X\CHILD (no class)
// +- 0x150 ROOT\LEGACY\0000 (no class)
constexpr DEVINST Hal = 0x300, UsbHost = 0x210, Hub = 0x120, Disk1 = 0x400, Disk2 = 0x410, Ide = 0x220,
                  Disk0 = 0x405, CdRom = 0x130, NoClass = 0x205, NoClassChild = 0x500, Legacy = 0x150;

// The handles a walk from start visits, skipping the children of the nodes in skipped.
std::vector<DEVINST> Walked(const Node& start, const std::vector<DEVINST>& skipped = {}) {
  // SkipChildren is called on the current node before Next, so Next then moves to its sibling or
  // back up instead of into it.
  std::vector<DEVINST> visited;
  for (NTreeWalk<Node> walk(start); !walk.AtEnd(); walk.Next()) {
    visited.push_back(walk.Current().devInst);
    for (DEVINST skip : skipped) {
      if (walk.Current().devInst == skip)
        walk.SkipChildren();
    }
  }
  return visited;
}

class HardwareTree : public ::testing::Test {
protected:
  void SetUp() override {
    // The root's own class property is Sound, so tests can tell when ClassGuidText reports the
    // computer class instead; the appended L'\0' puts the terminator inside the stored REG_SZ
    // data.
    tree.SetStringProperty(Root, CM_DRP_CLASSGUID, REG_SZ, std::wstring(SoundText) + L'\0');
    // Siblings come out in the order they are added, giving Hal the children UsbHost, Ide, NoClass
    // and UsbHost the children Hub, Disk2, as the navigation and walk tests expect.
    tree.Add(Hal, Root, L"ACPI\\HAL\\0", SystemText);
    tree.Add(UsbHost, Hal, L"PCI\\USBHOST", UsbText);
    tree.Add(Hub, UsbHost, L"USB\\HUB", UsbText);
    tree.Add(Disk1, Hub, L"USB\\DISK1", DiskDriveText);
    tree.Add(Disk2, UsbHost, L"USB\\DISK2", DiskDriveLowerText);
    tree.Add(Ide, Hal, L"PCI\\IDE", HdcText);
    tree.Add(Disk0, Ide, L"IDE\\DISK0", DiskDriveText);
    tree.Add(CdRom, Ide, L"IDE\\CDROM", CdRomText);
    // Added with no class text, so these nodes have no class property, the case Collect selects
    // with a null or GUID_NULL class.
    tree.Add(NoClass, Hal, L"PCI\\NOCLASS");
    tree.Add(NoClassChild, NoClass, L"X\\CHILD");
    tree.Add(Legacy, Root, L"ROOT\\LEGACY\\0000");
  }

  // Iteration order is ascending handle order, because the set orders nodes by handle.
  static std::vector<DEVINST> Handles(const NHardwareTree& set) {
    std::vector<DEVINST> handles;
    for (const Node& node : set)
      handles.push_back(node.devInst);
    return handles;
  }

  FakeDeviceTree tree;
};

// The slot of a virtual operation, from its member pointer (the vtable offset plus one, as the
// compiler's ABI stores it).
template <class F> std::ptrdiff_t Slot(F operation) {
  // A member function pointer under the Itanium C++ ABI: the function value followed by a
  // this-adjustment. The static_assert stops the memcpy where the pointer has some other size.
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  } representation;
  static_assert(sizeof(F) == sizeof(Representation));
  std::memcpy(&representation, &operation, sizeof(representation));
  EXPECT_EQ(representation.pointer % sizeof(void*), 1u) << "not a virtual operation";
  // With 8-byte pointers, slot 2 is stored as 2*8+1 = 17, and (17-1)/8 gives 2 back.
  return static_cast<std::ptrdiff_t>((representation.pointer - 1) / sizeof(void*));
}

// A tree_node over a fixed array of parents that keeps the generic root and reserved links.
class ArrayNode : public tree_node<ArrayNode, ArrayNode, ArrayNode const> {
public:
  // The null node; parent() of the top gives it, which is where the base's root() stops climbing.
  static constexpr int None = -1;
  // 0 is the top; 1 and 2 are its children, 3 is below 2.
  static constexpr int Parents[] = {None, 0, 0, 2};

  explicit ArrayNode(int index) : index(index) {}
  ArrayNode& self() override { return *this; }
  ArrayNode copy() const override { return *this; }
  ArrayNode null() const override { return ArrayNode(None); }
  ArrayNode parent() const override { return ArrayNode(index == None ? None : Parents[index]); }
  // Scans the four indices for the first whose parent is this node: 0 gives 1, 2 gives 3, 1 and 3
  // give None.
  ArrayNode first_child() const override {
    return Find(0, [this](int i) { return Parents[i] == index; });
  }
  // Siblings are only found forwards, so previous_sibling is always null.
  ArrayNode previous_sibling() const override { return null(); }
  // Scans forward from the next index for one with the same parent: 1 gives 2, while 2 finds none
  // because index 3's parent is 2.
  ArrayNode next_sibling() const override {
    return Find(index + 1, [this](int i) { return index != None && Parents[i] == Parents[index]; });
  }
  friend bool operator==(const ArrayNode& a, const ArrayNode& b) { return a.index == b.index; }
  friend bool operator!=(const ArrayNode& a, const ArrayNode& b) { return a.index != b.index; }

  int index;

private:
  // Returns the first index from `from` up to 3 that wanted accepts, or the null node.
  ArrayNode Find(int from, const std::function<bool(int)>& wanted) const {
    for (int i = from; i < 4; ++i) {
      if (wanted(i))
        return ArrayNode(i);
    }
    return null();
  }
};

} // namespace

// Pins each virtual operation of tree_node to its vtable slot, so reordering the declarations
// fails here.
TEST(TreeNode, VirtualOperationsKeepTheirOrder) {
  using Base = tree_node<Node, Node, Node const>;
  EXPECT_EQ(Slot(&Base::self), 0);
  EXPECT_EQ(Slot(&Base::copy), 1);
  EXPECT_EQ(Slot(&Base::root), 2);
  EXPECT_EQ(Slot(&Base::null), 3);
  EXPECT_EQ(Slot(&Base::parent), 4);
  EXPECT_EQ(Slot(&Base::first_child), 5);
  EXPECT_EQ(Slot(&Base::previous_sibling), 6);
  EXPECT_EQ(Slot(&Base::next_sibling), 7);
  EXPECT_EQ(Slot(&Base::reserved_link_1), 8);
  EXPECT_EQ(Slot(&Base::reserved_link_2), 9);
  EXPECT_EQ(Slot(&Node::next_sibling), 7); // Node overrides and adds no slot of its own
  EXPECT_EQ(sizeof(Node), sizeof(void*) + sizeof(DEVINST));
}

// ArrayNode overrides neither root nor the reserved links, so this runs the base versions: root
// climbs 3 to 2 to 0, whose parent is None, and both reserved links give null.
TEST(TreeNode, GenericRootClimbsAndReservedLinksAreNull) {
  for (int index : {0, 1, 2, 3})
    EXPECT_EQ(ArrayNode(index).root().index, 0) << index;
  ArrayNode node(3);
  EXPECT_EQ(node.reserved_link_1().index, ArrayNode::None);
  EXPECT_EQ(node.reserved_link_2().index, ArrayNode::None);
  // The move_to operations change the node in place and return the same object, unlike parent(),
  // which returns a new node.
  EXPECT_EQ(&node.move_to_parent(), &node);
  EXPECT_EQ(node.index, 2);
  EXPECT_EQ(node.move_to_first_child().index, 3);
  EXPECT_EQ(ArrayNode(1).move_to_next_sibling().index, 2);
  EXPECT_TRUE(ArrayNode(0).is_ancestor_of(ArrayNode(3)));
  EXPECT_FALSE(ArrayNode(1).is_ancestor_of(ArrayNode(3)));
}

// Node() is handle 0 and equals NCfgMgr::NullNode(); equality and ordering go by handle alone.
TEST(HardwareTreeNode, ComparesAndOrdersByHandle) {
  EXPECT_EQ(Node().devInst, 0u);
  EXPECT_EQ(Node(), NCfgMgr::NullNode());
  EXPECT_EQ(Node(5), Node(5));
  EXPECT_NE(Node(5), Node(6));
  EXPECT_LT(Node(0x10), Node(0xFFFFFFF0)); // unsigned
  EXPECT_FALSE(Node(5) < Node(5));
  Node copy(7);
  copy = Node(9);
  EXPECT_EQ(copy.devInst, 9u);

  NHardwareTree set;
  // insert reports false for a handle already held, so the set keeps one node per handle, and
  // begin() is the smallest handle.
  EXPECT_TRUE(set.insert(Node(0xFFFFFFF0)).second);
  EXPECT_TRUE(set.insert(Node(5)).second);
  EXPECT_FALSE(set.insert(Node(5)).second);
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(set.begin()->devInst, 5u);
  EXPECT_EQ(set.count(Node(5)), 1u);
}

// A missing relative comes back as Node(), which ends the loop after NoClass.
TEST_F(HardwareTree, NodesNavigateThroughTheDeviceTree) {
  std::vector<DEVINST> children;
  for (Node child = Node(Hal).first_child(); child != Node(); child = child.next_sibling())
    children.push_back(child.devInst);
  EXPECT_EQ(children, (std::vector<DEVINST>{UsbHost, Ide, NoClass}));

  EXPECT_EQ(Node(NoClass).previous_sibling(), Node(Ide));
  EXPECT_EQ(Node(UsbHost).previous_sibling(), Node());
  EXPECT_EQ(Node(Disk0).parent(), Node(Ide));
  EXPECT_EQ(Node(Disk1).first_child(), Node());
  EXPECT_EQ(Node(Legacy).next_sibling(), Node());

  // Each move_to step changes walker itself, so the checks follow one node down, across and back
  // up.
  Node walker(Hal);
  EXPECT_EQ(&walker.move_to_first_child(), &walker);
  EXPECT_EQ(walker, Node(UsbHost));
  EXPECT_EQ(walker.move_to_next_sibling(), Node(Ide));
  EXPECT_EQ(walker.move_to_parent(), Node(Hal));
}

// Every relative of the null node is null, yet root() still gives the platform's root, whether
// asked of null, a leaf or the root itself.
TEST_F(HardwareTree, NullNodeHasNoRelativesButThePlatformsRoot) {
  const Node none;
  EXPECT_EQ(none.parent(), none);
  EXPECT_EQ(none.first_child(), none);
  EXPECT_EQ(none.next_sibling(), none);
  EXPECT_EQ(none.previous_sibling(), none);
  for (const Node& node : {none, Node(Disk1), Node(Root)})
    EXPECT_EQ(node.root(), Node(Root)) << node.devInst;

  // Called through the base reference, both reserved links give the null node.
  const tree_node<Node, Node, Node const>& base = Node(Disk1);
  EXPECT_EQ(base.reserved_link_1(), none);
  EXPECT_EQ(base.reserved_link_2(), none);
}

// Ancestry is strict: no node is its own ancestor, and the null node is neither ancestor nor
// descendant of any node.
TEST_F(HardwareTree, AncestryIsProper) {
  struct Case {
    Node ancestor, node;
    bool expected;
  } cases[] = {
      {Node(Root), Node(Disk1), true},   {Node(Hal), Node(Disk1), true},  {Node(Hub), Node(Disk1), true},
      {Node(Disk1), Node(Disk1), false}, {Node(Disk1), Node(Hub), false}, {Node(UsbHost), Node(Disk0), false},
      {Node(Hal), Node(Root), false},    {Node(Root), Node(Root), false}, {Node(), Node(Disk1), false},
      {Node(Root), Node(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.ancestor.is_ancestor_of(c.node), c.expected) << c.ancestor.devInst << " " << c.node.devInst;
}

TEST_F(HardwareTree, DeviceIdAndClassText) {
  EXPECT_EQ(Node(Disk0).DeviceId(), L"IDE\\DISK0");
  EXPECT_EQ(Node(Root).ClassGuidText(), ComputerText); // whatever the root's property says
  EXPECT_EQ(Node(Ide).ClassGuidText(), HdcText);
  // A node without a class property gives empty text, as does the null node for both queries.
  EXPECT_EQ(Node(Legacy).ClassGuidText(), L"");
  EXPECT_EQ(Node().ClassGuidText(), L"");
  EXPECT_EQ(Node().DeviceId(), L"");
}

// With the root lookup failing, ClassGuidText no longer reports the computer class for the null
// node or for Root, and Root falls back to its own stored Sound text.
TEST_F(HardwareTree, NullNodeIsNoComputerWhenTheRootCannotBeLocated) {
  tree.locateRootResult = CR_FAILURE;
  EXPECT_EQ(Node().ClassGuidText(), L"");
  EXPECT_EQ(Node(Root).ClassGuidText(), SoundText); // its own property is all there is
}

// For each key kind, the open succeeds only while the node's fake entry lists that flag; the test
// checks the node, flags, access, hardware profile 0 and open-existing disposition passed to
// OpenDevNodeKey, then empties the list to see the open fail.
TEST_F(HardwareTree, DevNodeKeysInTheCurrentProfile) {
  struct Case {
    const char* what;
    // A member function pointer lets one loop cover all four open methods.
    NRegistryKey (Node::*open)(unsigned long) const;
    ULONG flags;
  } cases[] = {
      {"hardware", &Node::OpenHardwareKey, CM_REGISTRY_HARDWARE},
      {"software", &Node::OpenSoftwareKey, CM_REGISTRY_SOFTWARE},
      {"user", &Node::OpenUserKey, CM_REGISTRY_USER},
      {"config", &Node::OpenConfigKey, CM_REGISTRY_CONFIG},
  };
  for (const Case& c : cases) {
    tree.At(Disk0).keys = {c.flags};
    EXPECT_TRUE((Node(Disk0).*c.open)(KEY_READ).IsOpen()) << c.what;
    const FakeDeviceTree::Arguments& passed = tree.Last("OpenDevNodeKey");
    EXPECT_EQ(passed.node, Disk0) << c.what;
    EXPECT_EQ(passed.flags, c.flags) << c.what;
    EXPECT_EQ(passed.access, REGSAM(KEY_READ)) << c.what;
    EXPECT_EQ(passed.hardwareProfile, 0u) << c.what;
    EXPECT_EQ(passed.disposition, ULONG(RegDisposition_OpenExisting)) << c.what;
    tree.At(Disk0).keys.clear();
    EXPECT_FALSE((Node(Disk0).*c.open)(KEY_READ).IsOpen()) << c.what;
  }
}

// Only the DiskDrive class key exists. Disk2's lower-case class text still reaches OpenClassKey as
// the DiskDrive GUID, and a node with no class passes the null GUID, whose key is absent.
TEST_F(HardwareTree, ClassKeysOfTheNodesClass) {
  tree.classKeysByGuid = {SetupClass::DiskDrive};
  struct Case {
    const char* what;
    NRegistryKey (Node::*open)(unsigned long) const;
    ULONG flags;
  } cases[] = {
      {"installer", &Node::OpenInstallerClassKey, CM_OPEN_CLASS_KEY_INSTALLER},
      {"interface", &Node::OpenInterfaceClassKey, CM_OPEN_CLASS_KEY_INTERFACE},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE((Node(Disk2).*c.open)(KEY_READ).IsOpen()) << c.what;
    FakeDeviceTree::Arguments passed = tree.Last("OpenClassKey");
    EXPECT_TRUE(passed.hasClassGuid && IsEqualGUID(passed.classGuid, SetupClass::DiskDrive)) << c.what;
    EXPECT_FALSE(passed.hasClassName) << c.what;
    EXPECT_EQ(passed.flags, c.flags) << c.what;
    EXPECT_EQ(passed.disposition, ULONG(RegDisposition_OpenExisting)) << c.what;

    EXPECT_FALSE((Node(Legacy).*c.open)(KEY_READ).IsOpen()) << c.what;
    passed = tree.Last("OpenClassKey");
    EXPECT_TRUE(passed.hasClassGuid && IsEqualGUID(passed.classGuid, GUID{})) << c.what;
  }
}

// Removing UsbHost makes Hub and Disk1 stale too: every query gives a null node or empty text, the
// failed key open leaves CR_INVALID_DEVNODE as NCfgMgr's last result, and root() still answers.
TEST_F(HardwareTree, StaleHandleGivesNullNodesAndEmptyAnswers) {
  tree.Remove(UsbHost);
  for (DEVINST gone : {UsbHost, Hub, Disk1}) {
    const Node node(gone);
    EXPECT_EQ(node.parent(), Node()) << gone;
    EXPECT_EQ(node.first_child(), Node()) << gone;
    EXPECT_EQ(node.next_sibling(), Node()) << gone;
    EXPECT_EQ(node.previous_sibling(), Node()) << gone;
    EXPECT_EQ(node.DeviceId(), L"") << gone;
    EXPECT_EQ(node.ClassGuidText(), L"") << gone;
    EXPECT_FALSE(node.OpenSoftwareKey(KEY_READ).IsOpen()) << gone;
    EXPECT_EQ(NCfgMgr::Instance().LastResult(), ULONG(CR_INVALID_DEVNODE)) << gone;
    EXPECT_EQ(node.root(), Node(Root)) << gone;
  }
  // The removed branch is no longer among Hal's children, so Ide is now first.
  EXPECT_EQ(Node(Hal).first_child(), Node(Ide));
}

// Over ArrayNode the order 0, 1, 2, 3 is depth first, and a walk started at the null node is at
// its end at once.
TEST(TreeWalk, AnyTreeNodeDepthFirst) {
  std::vector<int> visited;
  for (NTreeWalk<ArrayNode> walk(ArrayNode(0)); !walk.AtEnd(); walk.Next())
    visited.push_back(walk.Current().index);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(NTreeWalk<ArrayNode>(ArrayNode(ArrayNode::None)).AtEnd());
}

// Skipped nodes are still visited; only what lies below them is left out, as UsbHost and NoClass
// appear without Hub, Disk1, Disk2 or NoClassChild.
TEST_F(HardwareTree, TheWalkVisitsTheSubtreeDepthFirstAndSkipsWhereAsked) {
  const struct {
    const char* what;
    Node start;
    std::vector<DEVINST> skipped;
    std::vector<DEVINST> expected;
  } cases[] = {
      {"the whole tree",
       Node(Root),
       {},
       {Root, Hal, UsbHost, Hub, Disk1, Disk2, Ide, Disk0, CdRom, NoClass, NoClassChild, Legacy}},
      {"skipping two branches",
       Node(Root),
       {UsbHost, NoClass},
       {Root, Hal, UsbHost, Ide, Disk0, CdRom, NoClass, Legacy}},
      {"skipping a leaf's children changes nothing", Node(Ide), {Disk0}, {Ide, Disk0, CdRom}},
      {"a subtree, not its start's siblings", Node(UsbHost), {}, {UsbHost, Hub, Disk1, Disk2}},
      {"skipping the start's children", Node(Hal), {Hal}, {Hal}},
      {"a leaf", Node(Legacy), {}, {Legacy}},
      {"no node", Node(), {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Walked(c.start, c.skipped), c.expected) << c.what;
}

TEST_F(HardwareTree, TheWalkAsksNoMoreThanItVisits) {
  // Skipping the start's children asks for no relative at all.
  EXPECT_EQ(Walked(Node(Hal), {Hal}), std::vector<DEVINST>{Hal});
  EXPECT_EQ(tree.Calls("GetChild") + tree.Calls("GetSibling") + tree.Calls("GetParent"), 0);
  // A subtree: one child step per node visited and one sibling step per node below the start;
  // never a parent, nor a sibling of the start.
  EXPECT_EQ(Walked(Node(UsbHost)).size(), 4u);
  // Trace for UsbHost: GetChild on UsbHost, Hub, Disk1 and Disk2 makes 4; GetSibling on Disk1
  // (none), Hub (Disk2) and Disk2 (none) makes 3; the walk gets back to the start without
  // GetParent.
  EXPECT_EQ(tree.Calls("GetChild"), 4);
  EXPECT_EQ(tree.Calls("GetSibling"), 3);
  EXPECT_EQ(tree.Calls("GetParent"), 0);
}

// The root matches Computer because its class text reads as the computer class, while Sound, its
// stored property, matches nothing. A null pointer and GUID_NULL both select nodes with no class:
// Legacy and NoClass, but not NoClassChild below NoClass. Results list in handle order, e.g. Disk1
// 0x400, Disk0 0x405, Disk2 0x410.
TEST_F(HardwareTree, CollectGathersTheClassWithoutDescendingBelowAMatch) {
  const GUID noClass{};
  struct Case {
    const char* what;
    const GUID* classGuid;
    Node start;
    std::vector<DEVINST> expected;
  } cases[] = {
      {"computer at the root", &SetupClass::Computer, Node(Root), {Root}},
      {"class at the start node", &SetupClass::Hdc, Node(Ide), {Ide}},
      {"below the start node", &SetupClass::DiskDrive, Node(Ide), {Disk0}},
      {"in every branch", &SetupClass::DiskDrive, Node(Root), {Disk1, Disk0, Disk2}},
      {"not below a match", &SetupClass::Usb, Node(Root), {UsbHost}},
      {"no class, as null", nullptr, Node(Root), {Legacy, NoClass}},
      {"no class, as GUID_NULL", &noClass, Node(Root), {Legacy, NoClass}},
      {"the root's own property", &SetupClass::Sound, Node(Root), {}},
      {"from no node", nullptr, Node(), {}},
  };
  for (const Case& c : cases) {
    NHardwareTree set;
    set.Collect(c.classGuid, c.start);
    EXPECT_EQ(Handles(set), c.expected) << c.what;
  }
}

// When the start itself matches, Collect adds it and asks for no child or sibling; the two calls
// add into the same set.
TEST_F(HardwareTree, CollectLooksNoFurtherThanAMatchingStart) {
  NHardwareTree set;
  set.Collect(&SetupClass::Computer, Node(Root));
  set.Collect(&SetupClass::Hdc, Node(Ide));
  EXPECT_EQ(tree.Calls("GetChild"), 0);
  EXPECT_EQ(tree.Calls("GetSibling"), 0);
  EXPECT_EQ(Handles(set), (std::vector<DEVINST>{Root, Ide}));
}

// The set keeps one node per handle, so a second pass over the same class adds nothing.
TEST_F(HardwareTree, CollectTwiceChangesNothing) {
  NHardwareTree set;
  set.Collect(&SetupClass::DiskDrive, Node(Root));
  const std::vector<DEVINST> first = Handles(set);
  set.Collect(&SetupClass::DiskDrive, Node(Root));
  EXPECT_EQ(Handles(set), first);
  EXPECT_EQ(first.size(), 3u);
}

// Each new node is added below the previous one, building a chain 20000 levels deep under Legacy,
// all Hdc except the deepest, which becomes CdRom; a recursive walk this deep could run out of
// stack.
TEST_F(HardwareTree, CollectWalksADeepChainWithoutRecursing) {
  DEVINST parent = Legacy;
  for (DEVINST handle = 0x10000; handle < 0x10000 + 20000; ++handle)
    parent = tree.Add(handle, parent, L"DEEP\\" + std::to_wstring(handle), HdcText);
  tree.SetStringProperty(parent, CM_DRP_CLASSGUID, REG_SZ, std::wstring(CdRomText) + L'\0');
  NHardwareTree set;
  set.Collect(&SetupClass::CdRom, Node(Legacy));
  EXPECT_EQ(Handles(set), (std::vector<DEVINST>{parent}));
}

// An empty set or any stale handle gives the null node, and a member above all the others is
// itself the answer, as Root with Disk1.
TEST_F(HardwareTree, CommonAncestorOfTheMembers) {
  struct Case {
    const char* what;
    std::vector<DEVINST> members;
    DEVINST expected;
  } cases[] = {
      {"empty", {}, 0},
      {"one member", {Disk0}, Disk0},
      {"siblings", {CdRom, Disk0}, Ide},
      {"different branches", {Disk1, Disk0, Disk2}, Hal},
      {"deeper and shallower", {Disk1, Disk2}, UsbHost},
      {"the root and another", {Root, Disk1}, Root},
      {"across the root's children", {Legacy, Disk2}, Root},
      {"a stale member", {Disk0, 0x777}, 0},
  };
  for (const Case& c : cases) {
    NHardwareTree set;
    for (DEVINST member : c.members)
      set.insert(Node(member));
    EXPECT_EQ(set.CommonAncestor(), Node(c.expected)) << c.what;
  }
}

// The collected disk drives lie under Hub, UsbHost and Ide, whose paths meet at Hal.
TEST_F(HardwareTree, CommonAncestorOfACollectedClass) {
  NHardwareTree set;
  set.Collect(&SetupClass::DiskDrive, Node(Root).root());
  EXPECT_EQ(set.CommonAncestor(), Node(Hal));
}
