/*
 * Tests the configuration-manager layer: the ConfigManagerTable of entry points, and NCfgMgr, one
 * shared object whose calls record each CONFIGRET for LastResult to report. Most tests run against
 * a FakeDeviceTree that the fixture fills with a small tree. The fake records each call's
 * arguments (Last, Calls) and can change the tree after a call through afterCall. This lets tests
 * change a device between a size query and the read that follows it. The table tests check each
 * real entry against SETUPAPI's exports, and one test reads the ids of real devices under Wine.
 */
#include "native/hardware/ConfigManager.h"
#include "native/hardware/NCfgMgr.h"

#include "tests/support/ExportedEntries.h"
#include "tests/support/FakeDeviceTree.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using Tavrin::Native::ConfigManager;
using Tavrin::Native::ConfigManagerTable;
using Tavrin::Native::NCfgMgr;
using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;
using TestSupport::EntriesNotExportedUnderTheirNames;
using TestSupport::FakeDeviceTree;
using TestSupport::NamedEntry;

namespace {

// Every entry of the table, with its name.
std::vector<NamedEntry> Entries(const ConfigManagerTable& table) {
  // The first test compares the size of this list with the size of the table, so an entry added to
  // the table but not here is noticed.
  return {
      TAVRIN_NAMED_ENTRY(table, CM_Locate_DevNodeW),
      TAVRIN_NAMED_ENTRY(table, CM_Create_DevNodeW),
      TAVRIN_NAMED_ENTRY(table, CM_Get_Parent),
      TAVRIN_NAMED_ENTRY(table, CM_Get_Child),
      TAVRIN_NAMED_ENTRY(table, CM_Get_Sibling),
      TAVRIN_NAMED_ENTRY(table, CM_Reenumerate_DevNode),
      TAVRIN_NAMED_ENTRY(table, CM_Remove_SubTree),
      TAVRIN_NAMED_ENTRY(table, CM_Move_DevNode),
      TAVRIN_NAMED_ENTRY(table, CM_Query_Remove_SubTree),
      TAVRIN_NAMED_ENTRY(table, CM_Get_Device_ID_Size),
      TAVRIN_NAMED_ENTRY(table, CM_Get_Device_IDW),
      TAVRIN_NAMED_ENTRY(table, CM_Get_DevNode_Status),
      TAVRIN_NAMED_ENTRY(table, CM_Get_DevNode_Registry_PropertyW),
      TAVRIN_NAMED_ENTRY(table, CM_Set_DevNode_Registry_PropertyW),
      TAVRIN_NAMED_ENTRY(table, CM_Open_DevNode_Key),
      TAVRIN_NAMED_ENTRY(table, CM_Open_Class_KeyW),
  };
}

constexpr DEVINST Root = FakeDeviceTree::RootHandle;
// root
// +- 0x300 ACPI\HAL\0
// |  +- 0x210 PCI\A, 0x220 PCI\B, 0x205 PCI\C (in this sibling order)
// +- 0x150 ROOT\LEGACY\0000
constexpr DEVINST Hal = 0x300, PciA = 0x210, PciB = 0x220, PciC = 0x205, Legacy = 0x150;
// A handle that no node in the tree has, used for the invalid-devnode cases.
constexpr DEVINST Unknown = 0x999;

// The raw bytes of the wide string, embedded NULs included. Callers build it with an explicit
// length so their terminators count; for example, L"abc\0" with 4 characters gives 8 bytes.
std::vector<BYTE> Bytes(const std::wstring& textWithNuls) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(textWithNuls.data());
  return std::vector<BYTE>(bytes, bytes + textWithNuls.size() * sizeof(wchar_t));
}

// Copies a value's bytes so they can be compared with the bytes written to the fake.
std::vector<BYTE> Bytes(const NRegistryValue& value) {
  return std::vector<BYTE>(value.Data(), value.Data() + value.Size());
}

class CfgMgrFake : public ::testing::Test {
protected:
  void SetUp() override {
    // PCI\C is added last, so it comes after A and B among Hal's children even though its handle
    // is the smallest.
    tree.Add(Hal, Root, L"ACPI\\HAL\\0");
    tree.Add(PciA, Hal, L"PCI\\A");
    tree.Add(PciB, Hal, L"PCI\\B");
    tree.Add(PciC, Hal, L"PCI\\C");
    tree.Add(Legacy, Root, L"ROOT\\LEGACY\\0000");
    // NCfgMgr is shared by every test, so its last result is reset here instead of carrying over
    // from an earlier test.
    cm.Record(CR_SUCCESS);
  }

  FakeDeviceTree tree;
  NCfgMgr& cm = NCfgMgr::Instance();
};

} // namespace

// Parent, child and sibling share one type, as do the removals and re-enumeration: two of them
// swapped in the real table would compile, and no test of the scripted tree could tell (Wine has no
// tree). Every real entry must be the function that SETUPAPI.dll exports under its name.
TEST(ConfigManagerTable, EveryRealEntryIsThePlatformFunctionOfItsName) {
  const ConfigManagerTable real = ConfigManagerTable::Real();
  const std::vector<NamedEntry> entries = Entries(real);
  // Each entry is one address, so the count times the address size equals the table's size only
  // when every entry is listed.
  EXPECT_EQ(entries.size() * sizeof(NamedEntry::Address), sizeof(ConfigManagerTable))
      << "an entry is not listed here";
  EXPECT_EQ(EntriesNotExportedUnderTheirNames(entries), std::vector<std::string>());
  // Without an override, the table in use is the real one.
  EXPECT_EQ(std::memcmp(&ConfigManager(), &real, sizeof real), 0);
}

TEST(ConfigManagerTable, SwappedEntriesAreCaught) {
  ConfigManagerTable swapped = ConfigManagerTable::Real();
  // Two swapped pairs and one null entry. All five must be reported, in the order that Entries
  // lists them.
  std::swap(swapped.CM_Get_Parent, swapped.CM_Get_Child);
  std::swap(swapped.CM_Remove_SubTree, swapped.CM_Query_Remove_SubTree);
  swapped.CM_Get_Sibling = nullptr;
  EXPECT_EQ(EntriesNotExportedUnderTheirNames(Entries(swapped)),
            (std::vector<std::string>{"CM_Get_Parent", "CM_Get_Child", "CM_Get_Sibling", "CM_Remove_SubTree",
                                      "CM_Query_Remove_SubTree"}));
}

TEST(NCfgMgr, OneObjectThatRecordsEveryResult) {
  NCfgMgr& cm = NCfgMgr::Instance();
  EXPECT_EQ(&cm, &NCfgMgr::Instance());
  // Record returns true only for CR_SUCCESS and stores every code, including 0xFFFFFFFF and a
  // success that follows a failure.
  for (unsigned long code : {0x13ul, 0ul, 1ul, 0xFFFFFFFFul, 0ul}) {
    EXPECT_EQ(cm.Record(code), code == CR_SUCCESS) << code;
    EXPECT_EQ(cm.LastResult(), code);
  }
}

TEST_F(CfgMgrFake, WalksTheTreeAndRecordsEachStep) {
  struct Case {
    const char* what;
    std::function<DEVINST()> call;
    DEVINST expected;
    CONFIGRET result;
  } cases[] = {
      {"root", [&] { return cm.LocateRoot(); }, Root, CR_SUCCESS},
      {"id in other case", [&] { return cm.LocateNode(L"pci\\b"); }, PciB, CR_SUCCESS},
      {"unknown id", [&] { return cm.LocateNode(L"PCI\\Z"); }, 0, CR_NO_SUCH_DEVNODE},
      {"parent of root", [&] { return cm.GetParent(Root); }, 0, CR_NO_SUCH_DEVNODE},
      {"parent", [&] { return cm.GetParent(PciB); }, Hal, CR_SUCCESS},
      {"first child", [&] { return cm.GetChild(Root); }, Hal, CR_SUCCESS},
      {"child of a leaf", [&] { return cm.GetChild(PciA); }, 0, CR_NO_SUCH_DEVNODE},
      {"next sibling", [&] { return cm.GetSibling(PciB); }, PciC, CR_SUCCESS},
      {"sibling of a last child", [&] { return cm.GetSibling(PciC); }, 0, CR_NO_SUCH_DEVNODE},
      {"sibling of the root", [&] { return cm.GetSibling(Root); }, 0, CR_NO_SUCH_DEVNODE},
      {"child of no node", [&] { return cm.GetChild(0); }, 0, CR_INVALID_DEVNODE},
      {"parent of an unknown handle", [&] { return cm.GetParent(Unknown); }, 0, CR_INVALID_DEVNODE},
  };
  for (const Case& c : cases) {
    // Every case starts from an unrelated code, so a method that forgets to record its own result
    // is caught.
    cm.Record(0x77);
    EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_EQ(cm.LastResult(), c.result) << c.what;
  }
  EXPECT_EQ(tree.Last("LocateDevNode").flags, 0u); // CM_LOCATE_DEVNODE_NORMAL
}

TEST_F(CfgMgrFake, PreviousSiblingWalksFromTheFirstChild) {
  struct Case {
    DEVINST node;
    DEVINST expected;
    CONFIGRET result;
  } cases[] = {
      {PciA, 0, CR_SUCCESS},            // a first child: the loop never runs
      {PciB, PciA, CR_SUCCESS},         // the last step found node
      {PciC, PciB, CR_SUCCESS},         //
      {Legacy, Hal, CR_SUCCESS},        //
      {Root, 0, CR_INVALID_DEVNODE},    // no parent: no children to walk
      {0, 0, CR_INVALID_DEVNODE},       //
      {Unknown, 0, CR_INVALID_DEVNODE}, //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cm.GetPreviousSibling(c.node), c.expected) << std::hex << c.node;
    EXPECT_EQ(cm.LastResult(), c.result) << std::hex << c.node;
  }
}

TEST_F(CfgMgrFake, PreviousSiblingEndsWithTheChainWhenTheNodeIsNotAmongIt) {
  // Removes PCI\B from Hal's list of children only, leaving the node itself in the tree.
  auto& children = tree.At(Hal).children;
  children.erase(children.begin() + 1); // PCI\B still names Hal as its parent
  const int siblingSteps = tree.Calls("GetSibling");
  // The walk from Hal's first child runs off the end of the chain without meeting PCI\B. It ends
  // with the CR_NO_SUCH_DEVNODE of the last sibling step.
  EXPECT_EQ(cm.GetPreviousSibling(PciB), 0u);
  EXPECT_EQ(cm.LastResult(), CR_NO_SUCH_DEVNODE);
  EXPECT_EQ(tree.Calls("GetSibling") - siblingSteps, 2); // PCI\A, then PCI\C, the last one
}

TEST_F(CfgMgrFake, NodeOperationsPassTheirArgumentsAndReportTheResult) {
  struct Case {
    const char* call;
    std::function<bool(DEVINST)> run;
    DEVINST other;
    ULONG flags;
  } cases[] = {
      {"ReenumerateDevNode", [&](DEVINST n) { return cm.Reenumerate(n, 0x5); }, 0, 0x5},
      {"QueryRemoveSubTree", [&](DEVINST n) { return cm.QueryRemoveSubTree(n); }, 0, 0},
      {"MoveDevNode", [&](DEVINST n) { return cm.MoveNode(n, Legacy); }, Legacy, 0},
      {"RemoveSubTree", [&](DEVINST n) { return cm.RemoveSubTree(n); }, 0, 0},
  };
  for (const Case& c : cases) {
    cm.Record(0x77);
    // Every case runs on Hal. The last case, RemoveSubTree, takes Hal and its children out of the
    // tree, which the loop below depends on.
    EXPECT_TRUE(c.run(Hal)) << c.call;
    EXPECT_EQ(cm.LastResult(), CR_SUCCESS) << c.call;
    EXPECT_EQ(tree.Last(c.call).node, Hal) << c.call;
    EXPECT_EQ(tree.Last(c.call).other, c.other) << c.call;
    EXPECT_EQ(tree.Last(c.call).flags, c.flags) << c.call;
  }
  // The subtree went away: all its handles are stale now.
  for (const Case& c : cases) {
    EXPECT_FALSE(c.run(PciA)) << c.call;
    EXPECT_EQ(cm.LastResult(), CR_INVALID_DEVNODE) << c.call;
  }
  // With Hal gone, Legacy is now the root's first child.
  EXPECT_EQ(cm.GetChild(Root), Legacy);
}

TEST_F(CfgMgrFake, CreatesNodesUnderAParent) {
  const DEVINST made = cm.CreateNode(Legacy, L"ROOT\\NEW\\0000");
  ASSERT_NE(made, 0u);
  EXPECT_EQ(cm.LastResult(), CR_SUCCESS);
  EXPECT_EQ(tree.Last("CreateDevNode").flags, 0u); // CM_CREATE_DEVNODE_NORMAL
  EXPECT_EQ(cm.GetParent(made), Legacy);
  EXPECT_EQ(cm.LocateNode(L"ROOT\\NEW\\0000"), made);

  // The same id under a different parent is refused, so ids must be unique across the whole tree.
  EXPECT_EQ(cm.CreateNode(Root, L"ROOT\\NEW\\0000"), 0u);
  EXPECT_EQ(cm.LastResult(), CR_ALREADY_SUCH_DEVNODE);
  EXPECT_EQ(cm.CreateNode(Unknown, L"ROOT\\OTHER\\0000"), 0u);
  EXPECT_EQ(cm.LastResult(), CR_INVALID_DEVNODE);
}

TEST_F(CfgMgrFake, DeviceIdOfANode) {
  EXPECT_EQ(cm.GetDeviceId(PciB), L"PCI\\B");
  EXPECT_EQ(cm.LastResult(), CR_SUCCESS);
  EXPECT_EQ(tree.Last("GetDeviceId").other, 6u); // the length and the terminator

  for (DEVINST none : {DEVINST(0), Unknown}) {
    EXPECT_EQ(cm.GetDeviceId(none), L"");
    EXPECT_EQ(cm.LastResult(), CR_INVALID_DEVNODE);
  }
}

TEST_F(CfgMgrFake, DeviceIdThatChangesBetweenSizeAndReadIsNotCut) {
  // The hook runs after each fake call. Here it changes the id between the size query and the
  // read.
  tree.afterCall = [&](const std::string& call) {
    if (call == "GetDeviceIdSize")
      tree.At(PciB).instanceId = L"PCI\\LONGER";
  };
  // An id that grew past the size first read is refused with CR_BUFFER_SMALL instead of being
  // returned cut short.
  EXPECT_EQ(cm.GetDeviceId(PciB), L"");
  EXPECT_EQ(cm.LastResult(), CR_BUFFER_SMALL);

  tree.afterCall = [&](const std::string& call) {
    if (call == "GetDeviceIdSize")
      tree.At(PciA).instanceId = L"P";
  };
  // An id that shrank is still read whole.
  EXPECT_EQ(cm.GetDeviceId(PciA), L"P");

  tree.afterCall = [&](const std::string& call) {
    if (call == "GetDeviceIdSize")
      tree.Remove(PciC);
  };
  // A node removed between the two calls gives CR_INVALID_DEVNODE and an empty id.
  EXPECT_EQ(cm.GetDeviceId(PciC), L"");
  EXPECT_EQ(cm.LastResult(), CR_INVALID_DEVNODE);
}

TEST_F(CfgMgrFake, StatusLandsInTheCallersVariables) {
  tree.At(PciA).status = DN_HAS_PROBLEM | DN_DRIVER_LOADED;
  tree.At(PciA).problem = CM_PROB_DISABLED;
  ULONG status = 0, problem = 0;
  EXPECT_TRUE(cm.GetStatus(PciA, &status, &problem));
  EXPECT_EQ(status, ULONG(DN_HAS_PROBLEM | DN_DRIVER_LOADED));
  EXPECT_EQ(problem, ULONG(CM_PROB_DISABLED));

  // A failed call leaves no stale numbers behind: the variables start at 0.
  status = problem = 7;
  EXPECT_FALSE(cm.GetStatus(Unknown, &status, &problem));
  EXPECT_EQ(cm.LastResult(), CR_INVALID_DEVNODE);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(problem, 0u);
}

TEST_F(CfgMgrFake, PropertiesReadBackWithTheirTypes) {
  const ULONG Name = CM_DRP_FRIENDLYNAME;
  struct Case {
    const char* what;
    ULONG type;
    std::vector<BYTE> bytes;
    ULONG expectedType;
    std::wstring text;
  } cases[] = {
      {"plain string", REG_SZ, Bytes(std::wstring(L"abc\0", 4)), REG_SZ, L"abc"},
      {"multi-string typed REG_SZ", REG_SZ, Bytes(std::wstring(L"a\0b\0\0", 5)), REG_MULTI_SZ, L"a"},
      {"multi-string", REG_MULTI_SZ, Bytes(std::wstring(L"x\0y\0\0", 5)), REG_MULTI_SZ, L"x"},
      {"string with two terminators", REG_SZ, Bytes(std::wstring(L"ab\0\0", 4)), REG_MULTI_SZ, L"ab"},
      {"one character", REG_SZ, Bytes(std::wstring(L"\0", 1)), REG_SZ, L""},
      {"string without terminator", REG_SZ, Bytes(std::wstring(L"abc", 3)), REG_SZ, L"abc"},
      {"odd size", REG_SZ, {'a', 0, 0, 0, 0}, REG_SZ, L"a"},
      {"one byte", REG_BINARY, {7}, REG_BINARY, L""},
      {"number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, REG_DWORD, L"\x5678\x1234"},
  };
  for (const Case& c : cases) {
    tree.SetProperty(PciA, Name, c.type, c.bytes);
    NRegistryValue value;
    ASSERT_TRUE(cm.GetProperty(PciA, Name, value)) << c.what;
    EXPECT_EQ(value.Type(), c.expectedType) << c.what;
    EXPECT_EQ(Bytes(value), c.bytes) << c.what;
    EXPECT_EQ(cm.GetPropertyString(PciA, Name), c.text) << c.what;
    NRegistryValue copy = cm.GetPropertyValue(PciA, Name);
    // GetPropertyValue must return a value equal to the one GetProperty filled in.
    EXPECT_EQ(copy, value) << c.what;
  }
  EXPECT_EQ(cm.GetPropertyDword(PciA, Name), 0x12345678u);
  tree.SetProperty(PciA, Name, REG_BINARY, {1, 2, 3});
  EXPECT_EQ(cm.GetPropertyDword(PciA, Name), 0u); // shorter than a number
}

TEST_F(CfgMgrFake, MissingOrEmptyPropertyLeavesTheValueAndTheLastResult) {
  // An empty REG_SZ property counts as missing, just like no property on PCI\B and no node at all.
  tree.SetProperty(PciA, CM_DRP_MFG, REG_SZ, {});
  for (DEVINST node : {PciA, PciB, Unknown}) {
    cm.Record(0x77);
    NRegistryValue value;
    // The value is preset to a string, to show that a failed read does not overwrite it.
    value.SetStringValue(L"kept");
    EXPECT_FALSE(cm.GetProperty(node, CM_DRP_MFG, value));
    EXPECT_EQ(value.Type(), ULONG(REG_SZ));
    EXPECT_EQ(Bytes(value), Bytes(std::wstring(L"kept\0", 5)));
    EXPECT_EQ(cm.GetPropertyString(node, CM_DRP_MFG), L"");
    EXPECT_EQ(cm.GetPropertyDword(node, CM_DRP_MFG), 0u);
    EXPECT_TRUE(cm.GetPropertyValue(node, CM_DRP_MFG).IsEmpty());
    // A miss records nothing, so the 0x77 set at the top of the loop survives.
    EXPECT_EQ(cm.LastResult(), 0x77u);
  }
}

TEST_F(CfgMgrFake, PropertyThatChangesBetweenTheTwoReads) {
  const std::vector<BYTE> before = Bytes(std::wstring(L"old\0", 4));
  struct Case {
    const char* what;
    std::function<void()> change;
    bool read;
    std::vector<BYTE> expected;
  } cases[] = {
      {"grows",
       [&] { tree.SetProperty(PciA, CM_DRP_MFG, REG_SZ, Bytes(std::wstring(L"longer\0", 7))); },
       false,
       {}},
      {"goes", [&] { tree.At(PciA).properties.erase(CM_DRP_MFG); }, false, {}},
      {"shrinks", [&] { tree.SetProperty(PciA, CM_DRP_MFG, REG_SZ, Bytes(std::wstring(L"o\0", 2))); }, true,
       Bytes(std::wstring(L"o\0", 2))},
      {"node goes", [&] { tree.Remove(PciA); }, false, {}},
  };
  for (const Case& c : cases) {
    tree.SetProperty(PciA, CM_DRP_MFG, REG_SZ, before);
    // The change lands after the size query and before the data read.
    tree.afterCall = [&](const std::string& call) {
      if (call == "GetDevNodeRegistryPropertySize")
        c.change();
    };
    NRegistryValue value;
    value.SetDword(42, false);
    // A property that grew or went, or whose node went, is not read, and the value keeps its
    // preset DWORD of 42. A property that shrank is read at its new size.
    EXPECT_EQ(cm.GetProperty(PciA, CM_DRP_MFG, value), c.read) << c.what;
    if (c.read) {
      EXPECT_EQ(value.Type(), ULONG(REG_SZ)) << c.what;
      EXPECT_EQ(Bytes(value), c.expected) << c.what;
    } else {
      EXPECT_EQ(value.Type(), ULONG(REG_DWORD)) << c.what;
      EXPECT_EQ(value.GetDword(), 42u) << c.what;
    }
    tree.afterCall = nullptr;
  }
}

TEST_F(CfgMgrFake, SetPropertyPassesTheValuesBytes) {
  EXPECT_TRUE(cm.SetPropertyString(PciA, CM_DRP_FRIENDLYNAME, L"x"));
  // The string is passed with its terminator: 'x' followed by a NUL, as two UTF-16 units.
  EXPECT_EQ(tree.Last("SetDevNodeRegistryProperty").bytes, (std::vector<BYTE>{'x', 0, 0, 0}));
  EXPECT_EQ(tree.Last("SetDevNodeRegistryProperty").property, ULONG(CM_DRP_FRIENDLYNAME));
  EXPECT_EQ(tree.Last("SetDevNodeRegistryProperty").flags, 0u);
  EXPECT_EQ(cm.GetPropertyString(PciA, CM_DRP_FRIENDLYNAME), L"x");

  EXPECT_TRUE(cm.SetPropertyDword(PciA, CM_DRP_CONFIGFLAGS, 0x01020304));
  // The DWORD is passed with its low byte first.
  EXPECT_EQ(tree.Last("SetDevNodeRegistryProperty").bytes, (std::vector<BYTE>{4, 3, 2, 1}));
  EXPECT_EQ(cm.GetPropertyDword(PciA, CM_DRP_CONFIGFLAGS), 0x01020304u);

  NRegistryValue ids;
  const std::vector<BYTE> bytes = Bytes(std::wstring(L"A\0B\0\0", 5));
  // A multi-string set through SetProperty must read back equal, type included.
  ids.Assign(REG_MULTI_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
  EXPECT_TRUE(cm.SetProperty(PciA, CM_DRP_HARDWAREID, ids));
  EXPECT_EQ(cm.GetPropertyValue(PciA, CM_DRP_HARDWAREID), ids);

  // The result is set to 0 first, so that the failure's code shows up as a change.
  cm.Record(0);
  EXPECT_FALSE(cm.SetPropertyString(Unknown, CM_DRP_FRIENDLYNAME, L"x"));
  EXPECT_EQ(cm.LastResult(), CR_INVALID_DEVNODE);
}

TEST_F(CfgMgrFake, DevNodeKeysOpenWhenTheNodeHasThem) {
  tree.At(PciA).keys = {CM_REGISTRY_SOFTWARE};
  NRegistryKey key = cm.OpenDevNodeKey(PciA, CM_REGISTRY_SOFTWARE, KEY_READ, 3, RegDisposition_OpenExisting);
  EXPECT_TRUE(key.IsOpen());
  EXPECT_EQ(cm.LastResult(), CR_SUCCESS);
  const FakeDeviceTree::Arguments& passed = tree.Last("OpenDevNodeKey");
  EXPECT_EQ(passed.node, PciA);
  EXPECT_EQ(passed.flags, ULONG(CM_REGISTRY_SOFTWARE));
  EXPECT_EQ(passed.access, REGSAM(KEY_READ));
  EXPECT_EQ(passed.hardwareProfile, 3u);
  EXPECT_EQ(passed.disposition, ULONG(RegDisposition_OpenExisting));

  // PCI\B has no software key and Unknown is not a node. Either way, the key stays closed and the
  // result is a failure code.
  for (DEVINST node : {PciB, Unknown}) {
    NRegistryKey none =
        cm.OpenDevNodeKey(node, CM_REGISTRY_SOFTWARE, KEY_READ, 0, RegDisposition_OpenExisting);
    EXPECT_FALSE(none.IsOpen());
    EXPECT_NE(cm.LastResult(), CR_SUCCESS);
  }
}

TEST_F(CfgMgrFake, ClassKeysByGuidOrByName) {
  const GUID sound = {0x4D36E96C, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
  // The fake offers exactly one class key by GUID and one by name.
  tree.classKeysByGuid = {sound};
  tree.classKeysByName = {L"Sound"};

  NRegistryKey byGuid =
      cm.OpenClassKey(&sound, CM_OPEN_CLASS_KEY_INTERFACE, KEY_READ, RegDisposition_OpenExisting);
  EXPECT_TRUE(byGuid.IsOpen());
  FakeDeviceTree::Arguments passed = tree.Last("OpenClassKey");
  // A call by GUID passes no class name, and a call by name passes no GUID.
  EXPECT_TRUE(passed.hasClassGuid);
  EXPECT_TRUE(IsEqualGUID(passed.classGuid, sound));
  EXPECT_FALSE(passed.hasClassName);
  EXPECT_EQ(passed.flags, ULONG(CM_OPEN_CLASS_KEY_INTERFACE));
  EXPECT_EQ(passed.access, REGSAM(KEY_READ));
  EXPECT_EQ(passed.disposition, ULONG(RegDisposition_OpenExisting));

  NRegistryKey byName =
      cm.OpenClassKey(L"Sound", CM_OPEN_CLASS_KEY_INSTALLER, KEY_READ, RegDisposition_OpenExisting);
  EXPECT_TRUE(byName.IsOpen());
  passed = tree.Last("OpenClassKey");
  EXPECT_FALSE(passed.hasClassGuid);
  EXPECT_EQ(passed.className, L"Sound");
  EXPECT_EQ(passed.flags, ULONG(CM_OPEN_CLASS_KEY_INSTALLER));

  // A class name the fake does not list fails with CR_NO_SUCH_REGISTRY_KEY.
  EXPECT_FALSE(cm.OpenClassKey(L"Volume", 0, KEY_READ, RegDisposition_OpenExisting).IsOpen());
  EXPECT_EQ(cm.LastResult(), CR_NO_SUCH_REGISTRY_KEY);
  const GUID noClass{};
  EXPECT_FALSE(cm.OpenClassKey(&noClass, 0, KEY_READ, RegDisposition_OpenExisting).IsOpen());
}

// Under Wine device-node handles come from device information sets, and the instance id of one
// is read for real.
TEST(NCfgMgrPlatform, DeviceIdsOfDevicesInThePrefix) {
  TestSupport::TestBattery first;
  TestSupport::TestBattery second;
  // The two devices must differ, so a call that always returned the same id would fail for one of
  // them.
  ASSERT_NE(first.InstanceId(), second.InstanceId());
  NCfgMgr& cm = NCfgMgr::Instance();
  for (TestSupport::TestDevice* device : {&first, &second}) {
    cm.Record(0x77);
    // Each device's DevInst handle must give back that device's own instance id, with CR_SUCCESS
    // recorded.
    EXPECT_EQ(cm.GetDeviceId(device->Device().Data()->DevInst), device->InstanceId());
    EXPECT_EQ(cm.LastResult(), CR_SUCCESS);
  }
}
