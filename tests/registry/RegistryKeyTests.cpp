/*
 * Tests the handle rules and ownership of NRegistryKey: which handle numbers count as valid or
 * predefined, that predefined roots are never closed, and that a null or NoKey parent opens
 * nothing. It also covers how Open and Create report results, that Close, destruction and moves
 * release an owned key once, and what counts and emptiness report, including for keys that cannot
 * be queried. CloseKeySpy and OpenKeySpy count the underlying close and open calls, so tests can
 * check how many registry calls an operation made.
 */
#include "KeyTest.h"
#include "RegistrySpies.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

using Tavrin::Native::NRegistryKey;
using TestSupport::RegistryOverride;

namespace RegistryTests {
namespace {

// Copying is forbidden and moving must not throw, so exactly one object owns a handle at a time.
static_assert(!std::is_copy_constructible_v<NRegistryKey> && !std::is_copy_assignable_v<NRegistryKey>);
static_assert(std::is_nothrow_move_constructible_v<NRegistryKey> &&
              std::is_nothrow_move_assignable_v<NRegistryKey>);

// Turns a plain number into an HKEY so handle values can be listed as integers.
HKEY FromNumber(std::uintptr_t number) { return reinterpret_cast<HKEY>(number); }

// These are the predefined values 0x80000000 through 0x80000006; 0x80000007 lies just past them.
const HKEY PredefinedRoots[] = {HKEY_CLASSES_ROOT,     HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE, HKEY_USERS,
                                HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};

// The state of a key holding nothing, shared by default, moved-from and failed keys.
void ExpectNoKey(const NRegistryKey& key) {
  EXPECT_FALSE(key.IsOpen());
  EXPECT_FALSE(key.IsPredefined());
  EXPECT_EQ(key.Handle(), NRegistryKey::NoKey);
}

TEST(NRegistryKeyHandles, NoKeyIsAllOnes) {
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(NRegistryKey::NoKey), ~std::uintptr_t(0));
  // Both checks hold together only where uintptr_t is 32 bits wide, so the test expects a 32-bit
  // build.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(NRegistryKey::NoKey), 0xFFFFFFFFu);
}

TEST(NRegistryKeyHandles, IsValidAndIsPredefined) {
  struct Case {
    std::uintptr_t handle;
    bool valid;
    bool predefined;
  };
  // Only 0 and all ones are invalid; predefined is the range 0x80000000 to 0x80000006, so
  // 0x80000007 and 0xFFFFFFFE are ordinary valid handles.
  const Case cases[] = {
      {0, false, false},         {0xFFFFFFFF, false, false}, {0x7FFFFFFF, true, false},
      {0x80000000, true, true},  {0x80000002, true, true},   {0x80000006, true, true},
      {0x80000007, true, false}, {0x1234, true, false},      {0xFFFFFFFE, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.handle);
    EXPECT_EQ(NRegistryKey::IsValidHandle(FromNumber(c.handle)), c.valid);
    EXPECT_EQ(NRegistryKey::IsPredefinedHandle(FromNumber(c.handle)), c.predefined);
  }
  for (HKEY root : PredefinedRoots)
    EXPECT_TRUE(NRegistryKey::IsPredefinedHandle(root)) << root;
}

TEST(NRegistryKey, HoldsNoKeyUntilGivenOne) {
  NRegistryKey fresh;
  // A null handle ends up as NoKey, so all three keys look the same to ExpectNoKey.
  NRegistryKey zero(nullptr);
  NRegistryKey none(NRegistryKey::NoKey);
  for (NRegistryKey* key : {&fresh, &zero, &none}) {
    ExpectNoKey(*key);
    // Close on a key holding nothing succeeds and changes nothing.
    EXPECT_TRUE(key->Close());
    ExpectNoKey(*key);
  }
}

TEST_F(KeyTest, PredefinedRootsCountAsOpenAndAreNeverClosed) {
  // The spy counts close calls over the whole loop; none may happen for a predefined root.
  CloseKeySpy closes;
  for (HKEY root : PredefinedRoots) {
    SCOPED_TRACE(root);
    NRegistryKey key(root);
    EXPECT_TRUE(key.IsOpen());
    EXPECT_TRUE(key.IsPredefined());
    EXPECT_TRUE(key.Close());
    // Close reports success but keeps the root open and its handle unchanged.
    EXPECT_TRUE(key.IsOpen());
    EXPECT_EQ(key.Handle(), root);
  }
  EXPECT_EQ(closes.calls, 0);
}

TEST_F(KeyTest, PredefinedRootOpensChildrenAfterClose) {
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, L"Child", L"Name", L"text");
  NRegistryKey root(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(root.Close());
  // The root's handle still works as a parent, since Close left it open.
  NRegistryKey child(NRegistryKey::Open(root.Handle(), L"Child", KEY_READ));
  ASSERT_TRUE(child.IsOpen());
  EXPECT_FALSE(child.IsPredefined());
  EXPECT_EQ(child.GetString(L"Name"), L"text");
}

TEST_F(KeyTest, ZeroAndNoKeyParentsMakeNoCall) {
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Present");
  OpenKeySpy opens;
  // Both a null and a NoKey parent must fail before any open call, so the spy's count stays at 0.
  for (HKEY parent : {HKEY(nullptr), NRegistryKey::NoKey}) {
    SCOPED_TRACE(parent);
    NRegistryKey key(parent, L"Present", KEY_READ);
    ExpectNoKey(key);
  }
  EXPECT_EQ(opens.calls, 0);

  // A real parent does reach the open call, which shows the spy sees it: one call.
  NRegistryKey key(HKEY_LOCAL_MACHINE, L"Present", KEY_READ);
  EXPECT_TRUE(key.IsOpen());
  EXPECT_EQ(opens.calls, 1);
}

TEST_F(KeyTest, OpenGivesAHandleOrNoKey) {
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Present\\Child");
  EXPECT_EQ(NRegistryKey::Open(HKEY_LOCAL_MACHINE, L"Missing", KEY_READ), NRegistryKey::NoKey);
  EXPECT_EQ(NRegistryKey::Open(HKEY_LOCAL_MACHINE, L"Present\\Missing", KEY_READ), NRegistryKey::NoKey);
  EXPECT_EQ(NRegistryKey::Open(NRegistryKey::NoKey, L"Present", KEY_READ), NRegistryKey::NoKey);
  // The constructor from parent and path also gives no key when the path is missing.
  ExpectNoKey(NRegistryKey(HKEY_LOCAL_MACHINE, L"Missing", KEY_READ));

  NRegistryKey present(NRegistryKey::Open(HKEY_LOCAL_MACHINE, L"Present", KEY_READ));
  ASSERT_TRUE(present.IsOpen());
  EXPECT_TRUE(NRegistryKey::IsValidHandle(present.Handle()));
  // A handle from Open serves as a parent for another open.
  NRegistryKey child(present.Handle(), L"Child", KEY_READ);
  EXPECT_TRUE(child.IsOpen());
}

TEST_F(KeyTest, CreateMakesOrOpensAKey) {
  // The parent exists beforehand: Wine gives the class to every key the call creates.
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Made");
  wchar_t className[] = L"Widget";
  DWORD disposition = 0;
  NRegistryKey made(NRegistryKey::Create(HKEY_LOCAL_MACHINE, L"Made\\Deep", KEY_ALL_ACCESS, className, 0,
                                         nullptr, &disposition));
  ASSERT_TRUE(made.IsOpen());
  // disposition tells new from existing: REG_CREATED_NEW_KEY the first time,
  // REG_OPENED_EXISTING_KEY the second.
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  EXPECT_TRUE(made.SetDword(L"Number", 5));

  NRegistryKey parent(HKEY_LOCAL_MACHINE, L"Made", KEY_READ);
  std::wstring name, foundClass;
  ASSERT_TRUE(parent.EnumSubKey(0, name, foundClass, nullptr));
  EXPECT_EQ(name, L"Deep");
  EXPECT_EQ(foundClass, L"Widget");

  // Opened again for reading (Wine then forgets the class, so it is checked above).
  NRegistryKey again(
      NRegistryKey::Create(HKEY_LOCAL_MACHINE, L"Made\\Deep", KEY_READ, nullptr, 0, nullptr, &disposition));
  ASSERT_TRUE(again.IsOpen());
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(again.ValueCount(), 1u);
  // The second key was opened with KEY_READ, so writing through it fails.
  EXPECT_FALSE(again.SetDword(L"Number", 6));

  // Create with a NoKey parent gives NoKey rather than a handle.
  EXPECT_EQ(NRegistryKey::Create(NRegistryKey::NoKey, L"X", KEY_ALL_ACCESS, nullptr, 0, nullptr, nullptr),
            NRegistryKey::NoKey);
}

TEST_F(KeyTest, CloseReleasesAnOwnedKeyOnce) {
  NRegistryKey key = MakeKey(L"Owned");
  ASSERT_TRUE(key.IsOpen());
  // The spy starts after MakeKey, so only closes from here are counted: one, despite two Close
  // calls.
  CloseKeySpy closes;
  EXPECT_TRUE(key.Close());
  ExpectNoKey(key);
  EXPECT_TRUE(key.Close());
  EXPECT_EQ(closes.calls, 1);
}

TEST_F(KeyTest, DestructorClosesTheKey) {
  // Held in std::optional so reset runs the destructor at a chosen point while the spy is live.
  std::optional<NRegistryKey> key(MakeKey(L"Owned"));
  CloseKeySpy closes;
  key.reset();
  EXPECT_EQ(closes.calls, 1);
}

TEST_F(KeyTest, MovesTransferOwnership) {
  NRegistryKey first = MakeKey(L"First");
  NRegistryKey second = MakeKey(L"Second");
  const HKEY firstHandle = first.Handle();
  // The moves below: construction transfers without a close, assignment closes the key the target
  // held, and a self-move changes nothing.
  CloseKeySpy closes;

  NRegistryKey moved(std::move(first));
  ExpectNoKey(first);
  EXPECT_EQ(moved.Handle(), firstHandle);
  EXPECT_EQ(closes.calls, 0);

  second = std::move(moved); // closes the key second held
  EXPECT_EQ(closes.calls, 1);
  ExpectNoKey(moved);
  EXPECT_EQ(second.Handle(), firstHandle);

  NRegistryKey& alias = second;
  // A self-move through an alias must neither close nor drop the handle, as the write after it
  // shows.
  second = std::move(alias);
  EXPECT_EQ(second.Handle(), firstHandle);
  EXPECT_EQ(closes.calls, 1);
  EXPECT_TRUE(second.SetDword(L"StillUsable", 1));
}

TEST_F(KeyTest, CountsAndEmptiness) {
  struct Case {
    const wchar_t* path;
    int subKeys;
    int values;
  };
  // Each case has its own counts of subkeys and values; IsEmpty must be true only for Bare, which
  // has none of either.
  const Case cases[] = {{L"Bare", 0, 0}, {L"ThreeValues", 0, 3}, {L"TwoKeys", 2, 0}, {L"Both", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.subKeys << " subkeys, " << c.values << " values");
    const std::wstring path = c.path;
    RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, path);
    for (int i = 0; i < c.subKeys; ++i)
      RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, path + L"\\Sub" + std::to_wstring(i));
    for (int i = 0; i < c.values; ++i)
      RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, path, (L"Value" + std::to_wstring(i)).c_str(), i);
    NRegistryKey key(HKEY_LOCAL_MACHINE, c.path, KEY_READ);
    EXPECT_EQ(key.SubKeyCount(), DWORD(c.subKeys));
    EXPECT_EQ(key.ValueCount(), DWORD(c.values));
    EXPECT_EQ(key.IsEmpty(), c.subKeys == 0 && c.values == 0);
  }
}

// Tree operations delete a branch that reports itself empty: a key that cannot be queried must
// not look empty, nor report counts of 0.
TEST_F(KeyTest, KeysThatCannotBeQueriedAreNotEmpty) {
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Deleted");
  NRegistryKey deleted(HKEY_LOCAL_MACHINE, L"Deleted", KEY_READ);
  // The key is empty while it exists, as a baseline for the deleted case.
  ASSERT_TRUE(deleted.IsEmpty());
  RegistryOverride::DeleteKey(HKEY_LOCAL_MACHINE, L"Deleted");
  struct Case {
    const char* what;
    NRegistryKey key;
  };
  // The moved key still holds an open handle to a key deleted since, so queries through it fail.
  Case cases[] = {
      {"no key", NRegistryKey()},
      {"deleted meanwhile", std::move(deleted)},
  };
  ASSERT_TRUE(cases[1].key.IsOpen());
  EXPECT_EQ(cases[1].key.SetDword(L"Gone", 1), false); // the key is gone indeed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.key.IsEmpty());
    // NoCount, not 0, marks a count that could not be read.
    EXPECT_EQ(c.key.SubKeyCount(), NRegistryKey::NoCount);
    EXPECT_EQ(c.key.ValueCount(), NRegistryKey::NoCount);
  }
}

} // namespace
} // namespace RegistryTests
