// Whole-branch operations against the real registry, under the redirected roots.

#include "ExactValues.h"
#include "ImportSpy.h"
#include "KeyTest.h"
#include "RegistrySpies.h"

#include "native/system/OSVersionRecord.h"

#include "tests/support/KeyAccessList.h"
#include "tests/support/PlatformRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TokenPrivilege.h"

#include <algorithm>
#include <string>
#include <vector>

using Tavrin::Native::NRegistryKey;
using TestSupport::RecordOfPlatform;
using TestSupport::RegistryOverride;

namespace RegistryTests {
namespace {

// Replaces one registry import with a function that fails with a given error while armed; calls
// are counted either way.
template <class Function> struct FailingImport : ImportSpy {
  // No importer is given, so ImportSpy's default module is the one hooked.
  FailingImport(const char* name, Function* replacement)
      : ImportSpy(L"advapi32.dll", name, reinterpret_cast<void*>(replacement)) {}
  // Only QueryInfoFailure reads this field; SetValueFailure picks its failure by value name
  // instead.
  LONG error = ERROR_SUCCESS; // ERROR_SUCCESS: pass the call on
};

struct QueryInfoFailure : FailingImport<decltype(RegQueryInfoKeyW)> {
  // The constructor registers itself in active so the static Call can find it; the destructor
  // clears it, so only one can be live at a time.
  QueryInfoFailure() : FailingImport("RegQueryInfoKeyW", &Call) { active = this; }
  ~QueryInfoFailure() { active = nullptr; }
  static LONG WINAPI Call(HKEY key, wchar_t* className, DWORD* classLength, DWORD* reserved, DWORD* subKeys,
                          DWORD* longestSubKey, DWORD* longestClass, DWORD* values, DWORD* longestValueName,
                          DWORD* largestData, DWORD* security, FILETIME* lastWrite) {
    active->Enter();
    // When armed, the call returns the error without querying, so the caller's output pointers are
    // left unwritten.
    if (active->error != ERROR_SUCCESS)
      return active->error;
    return active->Original<decltype(RegQueryInfoKeyW)>()(key, className, classLength, reserved, subKeys,
                                                          longestSubKey, longestClass, values,
                                                          longestValueName, largestData, security, lastWrite);
  }
  static inline QueryInfoFailure* active = nullptr;
};

// Fails the writes of one value name.
struct SetValueFailure : FailingImport<decltype(RegSetValueExW)> {
  SetValueFailure() : FailingImport("RegSetValueExW", &Call) { active = this; }
  ~SetValueFailure() { active = nullptr; }
  static LONG WINAPI Call(HKEY key, const wchar_t* name, DWORD reserved, DWORD type, const BYTE* data,
                          DWORD size) {
    active->Enter();
    // A null name, which means the default value, never fails. Other names must match failName
    // exactly to be refused.
    if (name && active->failName == name)
      return ERROR_ACCESS_DENIED;
    return active->Original<decltype(RegSetValueExW)>()(key, name, reserved, type, data, size);
  }
  std::wstring failName;
  static inline SetValueFailure* active = nullptr;
};

struct DeleteKeyCounter : ImportSpy {
  DeleteKeyCounter() : ImportSpy(L"advapi32.dll", "RegDeleteKeyW", reinterpret_cast<void*>(&Call)) {
    active = this;
  }
  ~DeleteKeyCounter() { active = nullptr; }
  // Calls to this function are counted and passed on unchanged; DeleteKeyFollowsThePlatformFamily
  // compares the count for each platform family.
  static LONG WINAPI Call(HKEY parent, const wchar_t* subKey) {
    active->Enter();
    return active->Original<decltype(RegDeleteKeyW)>()(parent, subKey);
  }
  static inline DeleteKeyCounter* active = nullptr;
};

struct RestoreKeyRecorder : ImportSpy {
  RestoreKeyRecorder() : ImportSpy(L"advapi32.dll", "RegRestoreKeyW", reinterpret_cast<void*>(&Call)) {
    active = this;
  }
  ~RestoreKeyRecorder() { active = nullptr; }
  // The real RegRestoreKeyW is never called: the call only records its arguments and returns
  // answer, so no hive file is needed and the key stays as it is.
  static LONG WINAPI Call(HKEY key, const wchar_t* file, DWORD flags) {
    active->Enter();
    active->key = key;
    // The name is recorded as "(null)" because a std::wstring cannot be built from a null pointer.
    active->file = file ? file : L"(null)";
    active->flags = flags;
    return active->answer;
  }
  HKEY key = nullptr;
  std::wstring file;
  // flags starts with every bit set, so reading 0 afterwards shows that the call passed 0.
  DWORD flags = 0xFFFFFFFF;
  LONG answer = ERROR_SUCCESS;
  static inline RestoreKeyRecorder* active = nullptr;
};

// A branch three levels deep with values on every level, beside a sibling that must survive.
void MakeDeepBranch() {
  // Soft\A, B1, C1, C2, D and B2 make the six-key branch counted in
  // DeleteKeyFollowsThePlatformFamily; Soft\Sibling lies outside it.
  RegistryOverride::SetDword(Root, L"Soft\\A", L"top", 1);
  RegistryOverride::SetString(Root, L"Soft\\A\\B1", L"mid", L"x");
  RegistryOverride::SetDword(Root, L"Soft\\A\\B1\\C1", L"low", 3);
  RegistryOverride::CreateKey(Root, L"Soft\\A\\B1\\C2\\D");
  RegistryOverride::CreateKey(Root, L"Soft\\A\\B2");
  RegistryOverride::SetDword(Root, L"Soft\\Sibling", L"keep", 7);
}

TEST_F(KeyTest, DeleteKeyRemovesAWholeBranchOnNT) {
  ASSERT_TRUE(Tavrin::Native::OSVersion().IsWinNT);
  MakeDeepBranch();
  EXPECT_TRUE(NRegistryKey::DeleteKey(Root, L"Soft\\A"));
  EXPECT_FALSE(Exists(L"Soft\\A"));
  EXPECT_TRUE(Exists(L"Soft\\Sibling"));
  // Once the branch is gone, both forms of delete report failure for a missing key.
  EXPECT_FALSE(NRegistryKey::DeleteKey(Root, L"Soft\\A"));
  EXPECT_FALSE(NRegistryKey::DeleteKeyTree(Root, L"Soft\\Missing"));
}

TEST_F(KeyTest, DeleteKeyRefusesAnEmptyName) {
  MakeDeepBranch();
  NRegistryKey soft(Root, L"Soft", KEY_ALL_ACCESS);
  for (const wchar_t* name : {static_cast<const wchar_t*>(nullptr), L""}) {
    EXPECT_FALSE(NRegistryKey::DeleteKey(soft.Handle(), name));
    EXPECT_FALSE(NRegistryKey::DeleteKeyTree(soft.Handle(), name));
    EXPECT_FALSE(soft.DeleteSubKey(name));
  }
  EXPECT_TRUE(Exists(L"Soft\\A\\B1\\C2\\D"));
  EXPECT_TRUE(Exists(L"Soft\\Sibling"));
}

TEST_F(KeyTest, DeleteKeyFollowsThePlatformFamily) {
  struct Case {
    unsigned long platformId;
    bool deleted;
    int deleteCalls; // RegDeleteKeyW calls for the branch of 6 keys
    int opened;      // keys opened
  };
  // The 95/98/Me way is one RegDeleteKeyW, which on an NT registry refuses a key with subkeys;
  // the NT way opens key by key and removes each through its own handle; an unknown family does
  // nothing.
  const Case cases[] = {{1, false, 1, 0}, {2, true, 0, 6}, {0, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platformId);
    // The branch is rebuilt each round because the NT case removes it.
    MakeDeepBranch();
    // The spies are created after the setup, so only calls made inside DeleteKey are counted.
    DeleteKeyCounter deletes;
    OpenKeySpy opens;
    EXPECT_EQ(NRegistryKey::DeleteKey(Root, L"Soft\\A", RecordOfPlatform(c.platformId)), c.deleted);
    EXPECT_EQ(deletes.calls, c.deleteCalls);
    EXPECT_EQ(opens.opened, c.opened);
    EXPECT_EQ(Exists(L"Soft\\A"), !c.deleted);
  }
  RegistryOverride::CreateKey(Root, L"Soft\\Leaf");
  // A leaf has no subkeys, so the single call of the 95/98/Me way succeeds.
  EXPECT_TRUE(NRegistryKey::DeleteKey(Root, L"Soft\\Leaf", RecordOfPlatform(1)));
  EXPECT_FALSE(Exists(L"Soft\\Leaf"));
}

TEST_F(KeyTest, DeleteSubKeyRemovesBelowTheKey) {
  MakeDeepBranch();
  NRegistryKey soft(Root, L"Soft", KEY_ALL_ACCESS);
  // The name is taken relative to the open key, and the whole branch below it goes.
  EXPECT_TRUE(soft.DeleteSubKey(L"A"));
  EXPECT_FALSE(Exists(L"Soft\\A"));
  EXPECT_FALSE(soft.DeleteSubKey(L"A"));
  EXPECT_TRUE(Exists(L"Soft\\Sibling"));
}

TEST(NRegistryKeyPaths, ParentPathAndLeafName) {
  struct Case {
    const wchar_t* path;
    const wchar_t* parent;
    const wchar_t* leaf;
  };
  // The split is at the last backslash. "A" has an empty parent. A trailing backslash leaves an
  // empty leaf. A leading one leaves an empty parent. In "A\\\\B" only the last backslash splits,
  // so the parent keeps one, "A\\". Null behaves like "".
  const Case cases[] = {
      {L"A\\B\\C", L"A\\B", L"C"}, {L"A", L"", L"A"},   {L"", L"", L""},           {nullptr, L"", L""},
      {L"A\\", L"A", L""},         {L"\\A", L"", L"A"}, {L"A\\\\B", L"A\\", L"B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path ? c.path : L"(null)");
    EXPECT_EQ(NRegistryKey::ParentPath(c.path), c.parent);
    EXPECT_EQ(NRegistryKey::LeafName(c.path), c.leaf);
  }
}

TEST_F(KeyTest, KeyExistsAndIsKeyEmpty) {
  RegistryOverride::CreateKey(Root, L"Soft\\Empty");
  RegistryOverride::SetDword(Root, L"Soft\\Valued", L"n", 1);
  RegistryOverride::CreateKey(Root, L"Soft\\Parent\\Child");
  struct Case {
    const wchar_t* path;
    bool exists;
    bool empty;
  };
  // Parent holds no values, but its subkey alone makes it not empty. A missing key counts as
  // empty.
  const Case cases[] = {{L"Soft\\Empty", true, true},
                        {L"Soft\\Valued", true, false},
                        {L"Soft\\Parent", true, false},
                        {L"Soft\\Missing", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NRegistryKey::KeyExists(Root, c.path), c.exists);
    EXPECT_EQ(NRegistryKey::IsKeyEmpty(Root, c.path), c.empty);
  }
}

// Only a missing key, or one that opens and holds nothing, is empty; a key that cannot be looked
// into is not known to be empty. The thread's last error tells which.
TEST_F(KeyTest, IsKeyEmptyAnswersOnlyWhatItKnows) {
  RegistryOverride::SetDword(Root, L"Soft\\ReadOnly", L"n", 1);
  RegistryOverride::CreateKey(Root, L"Soft\\ReadOnlyEmpty");
  RegistryOverride::SetDword(Root, L"Soft\\Closed", L"n", 1);
  const TestSupport::KeyAccessList readOnly(Root, L"Soft\\ReadOnly", L"D:P(A;;KR;;;WD)");
  const TestSupport::KeyAccessList readOnlyEmpty(Root, L"Soft\\ReadOnlyEmpty", L"D:P(A;;KR;;;WD)");
  const TestSupport::KeyAccessList closed(Root, L"Soft\\Closed", L"D:P");
  // This checks that the read-only list took effect before any case depends on it.
  ASSERT_FALSE(NRegistryKey(Root, L"Soft\\ReadOnly", KEY_ALL_ACCESS).IsOpen());
  struct Case {
    HKEY root;
    const wchar_t* path;
    bool empty;
    DWORD lastError;
  };
  // Readable keys are judged by their contents, and the last error is ERROR_SUCCESS. A key that
  // will not open is not empty and leaves ERROR_ACCESS_DENIED. A missing key is empty with
  // ERROR_FILE_NOT_FOUND. A NoKey root gives ERROR_INVALID_HANDLE.
  const Case cases[] = {
      {Root, L"Soft\\ReadOnly", false, ERROR_SUCCESS},
      {Root, L"Soft\\ReadOnlyEmpty", true, ERROR_SUCCESS},
      {Root, L"Soft\\Closed", false, ERROR_ACCESS_DENIED},
      {Root, L"Soft\\Missing", true, ERROR_FILE_NOT_FOUND},
      {NRegistryKey::NoKey, L"Soft", false, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // No case expects this value, so each matching code must have been set by IsKeyEmpty, even on
    // success.
    SetLastError(0xDEAD);
    EXPECT_EQ(NRegistryKey::IsKeyEmpty(c.root, c.path), c.empty);
    EXPECT_EQ(GetLastError(), c.lastError);
  }
}

TEST_F(KeyTest, AKeyThatCannotBeQueriedIsNotEmpty) {
  RegistryOverride::CreateKey(Root, L"Soft\\Empty");
  QueryInfoFailure failure;
  failure.error = ERROR_ACCESS_DENIED;
  EXPECT_FALSE(NRegistryKey::IsKeyEmpty(Root, L"Soft\\Empty"));
  // A nonzero count shows that the key opened and the failed query, not a missing key, decided the
  // answer.
  EXPECT_GT(failure.calls, 0);
  // Nor is a parent that cannot be seen into climbed over.
  EXPECT_EQ(NRegistryKey::TopRemovablePath(Root, L"Soft\\Empty"), L"Soft\\Empty");
}

TEST_F(KeyTest, UniqueKeyPathTakesTheFirstFreeNumber) {
  RegistryOverride::CreateKey(Root, L"Soft");
  // Numbering starts at 0. A prefix goes in front of the leaf name, so "Old" gives Soft\OldItem0.
  // An empty prefix acts like null. A path with no parent gives Item0.
  EXPECT_EQ(NRegistryKey::UniqueKeyPath(Root, L"Soft\\Item", nullptr), L"Soft\\Item0");
  RegistryOverride::CreateKey(Root, L"Soft\\Item0");
  EXPECT_EQ(NRegistryKey::UniqueKeyPath(Root, L"Soft\\Item", nullptr), L"Soft\\Item1");
  EXPECT_EQ(NRegistryKey::UniqueKeyPath(Root, L"Soft\\Item", L""), L"Soft\\Item1");
  EXPECT_EQ(NRegistryKey::UniqueKeyPath(Root, L"Soft\\Item", L"Old"), L"Soft\\OldItem0");
  EXPECT_EQ(NRegistryKey::UniqueKeyPath(Root, L"Item", nullptr), L"Item0");
  for (int i = 1; i <= 10; ++i)
    RegistryOverride::CreateKey(Root, L"Soft\\Item" + std::to_wstring(i));
  // With Item0 to Item10 all taken, the search continues to the first free number, 11.
  EXPECT_EQ(NRegistryKey::UniqueKeyPath(Root, L"Soft\\Item", nullptr), L"Soft\\Item11");
}

TEST_F(KeyTest, TopRemovablePathClimbsOnlyThroughKeysHoldingNothingElse) {
  RegistryOverride::CreateKey(Root, L"A\\B\\C");
  RegistryOverride::CreateKey(Root, L"A\\Other");
  // C holds nothing and B holds only C, so B can go. A also holds Other, so the climb stops at
  // A\B.
  EXPECT_EQ(NRegistryKey::TopRemovablePath(Root, L"A\\B\\C"), L"A\\B");
  // A value in the parent keeps it.
  RegistryOverride::SetDword(Root, L"A\\B", L"n", 1);
  EXPECT_EQ(NRegistryKey::TopRemovablePath(Root, L"A\\B\\C"), L"A\\B\\C");
  // A missing path climbs only through parents without any subkey, and not past a missing one.
  RegistryOverride::CreateKey(Root, L"X\\Y");
  EXPECT_EQ(NRegistryKey::TopRemovablePath(Root, L"X\\Y\\Z"), L"X\\Y");
  // Here Z is missing as well as W, so the whole path comes back unchanged.
  EXPECT_EQ(NRegistryKey::TopRemovablePath(Root, L"X\\Y\\Z\\W"), L"X\\Y\\Z\\W");
  // A root that holds nothing but the branch would be emptied: empty text.
  RegistryOverride::DeleteKey(Root, L"A");
  RegistryOverride::DeleteKey(Root, L"X");
  RegistryOverride::CreateKey(Root, L"Only\\Branch");
  // Branch is empty, Only holds only Branch, and the root holds only Only. Nothing below the root
  // needs to stay, so the result is the empty path.
  EXPECT_EQ(NRegistryKey::TopRemovablePath(Root, L"Only\\Branch"), L"");
}

TEST_F(KeyTest, NearestExistingAndTopMissingPaths) {
  RegistryOverride::CreateKey(Root, L"A");
  struct Case {
    HKEY root;
    const wchar_t* path;
    const wchar_t* nearest;
    const wchar_t* topMissing;
  };
  // The first case gives A as the deepest key that exists and A\B as the first missing level. A
  // path that exists has no missing part, so it gives "". The empty path gives "" for both.
  const Case cases[] = {
      {Root, L"A\\B\\C", L"A", L"A\\B"},
      {Root, L"A", L"A", L""},
      {Root, L"Z\\Y", L"", L"Z"},
      {Root, L"", L"", L""},
      // Not even the root opens: the climb stops at the empty path.
      {NRegistryKey::NoKey, L"A\\B\\C", L"", L"A"},
      {nullptr, L"A", L"", L"A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.root << " " << testing::PrintToString(std::wstring(c.path)));
    EXPECT_EQ(NRegistryKey::NearestExistingPath(c.root, c.path), c.nearest);
    EXPECT_EQ(NRegistryKey::TopMissingPath(c.root, c.path), c.topMissing);
  }
}

// Mixed values, an empty one among them, on two levels below the source.
void MakeCopySource() {
  // The source includes an unnamed default value, zero-length REG_BINARY and REG_SZ values, an
  // unregistered type number, a 70000-byte value and a subkey with no values.
  RegistryOverride::SetDword(Root, L"Src", L"dword", 0x12345678);
  RegistryOverride::SetString(Root, L"Src", L"", L"default text");
  RegistryOverride::SetRaw(Root, L"Src", L"empty", REG_BINARY, nullptr, 0);
  RegistryOverride::SetRaw(Root, L"Src", L"odd", REG_BINARY, std::vector<BYTE>{1, 2, 3});
  RegistryOverride::SetRaw(Root, L"Src", L"typed", 0x12345, std::vector<BYTE>{9});
  RegistryOverride::SetRaw(Root, L"Src\\Sub", L"multi", REG_MULTI_SZ,
                           std::vector<BYTE>{'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0});
  RegistryOverride::SetRaw(Root, L"Src\\Sub\\Deeper", L"big", REG_BINARY, std::vector<BYTE>(70000, 0x5A));
  RegistryOverride::SetRaw(Root, L"Src\\Sub\\Deeper", L"emptySz", REG_SZ, nullptr, 0);
  RegistryOverride::CreateKey(Root, L"Src\\EmptyKey");
}

struct Entry {
  const wchar_t* key;
  const wchar_t* name;
};
// Each key is a suffix joined to "Src" or to the destination path. EmptyKey holds no value, so
// ExpectCopied checks it separately.
const Entry CopiedValues[] = {{L"", L"dword"},
                              {L"", L""},
                              {L"", L"empty"},
                              {L"", L"odd"},
                              {L"", L"typed"},
                              {L"\\Sub", L"multi"},
                              {L"\\Sub\\Deeper", L"big"},
                              {L"\\Sub\\Deeper", L"emptySz"}};

void ExpectCopied(const std::wstring& destination) {
  for (const Entry& e : CopiedValues) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(e.key)) << " "
                                    << testing::PrintToString(std::wstring(e.name)));
    RegistryOverride::Value original;
    RegistryOverride::Value copy;
    // Each value is read back from the source at check time, so the comparison is with the source
    // as it is now.
    ASSERT_TRUE(RegistryOverride::ReadRaw(Root, std::wstring(L"Src") + e.key, e.name, original));
    ASSERT_TRUE(RegistryOverride::ReadRaw(Root, destination + e.key, e.name, copy));
    EXPECT_EQ(copy.type, original.type);
    EXPECT_EQ(copy.bytes, original.bytes);
  }
  EXPECT_TRUE(Exists(destination + L"\\EmptyKey"));
}

TEST_F(KeyTest, CopyTreeCopiesEveryValueAndSubkeyIntoAnEmptyKey) {
  MakeCopySource();
  NRegistryKey source(Root, L"Src", KEY_ALL_ACCESS);
  NRegistryKey destination = MakeKey(L"Dst");
  EXPECT_TRUE(NRegistryKey::CopyTree(destination, source));
  ExpectCopied(L"Dst");
  // The copy is a copy: the source is untouched by later changes of it.
  RegistryOverride::SetDword(Root, L"Dst", L"dword", 1);
  RegistryOverride::Value value;
  ASSERT_TRUE(RegistryOverride::ReadRaw(Root, L"Src", L"dword", value));
  // 0x12345678 is stored little-endian as 78 56 34 12, the source's original value.
  EXPECT_EQ(value.bytes, (std::vector<BYTE>{0x78, 0x56, 0x34, 0x12}));
}

TEST_F(KeyTest, CopyToAnExistingKeyOverwritesSameNamesAndKeepsOthers) {
  MakeCopySource();
  // The REG_SZ "dword" in Dst must become the source's REG_DWORD, because ExpectCopied compares
  // types as well as bytes.
  RegistryOverride::SetString(Root, L"Dst", L"dword", L"replaced");
  RegistryOverride::SetDword(Root, L"Dst", L"own", 5);
  RegistryOverride::SetDword(Root, L"Dst\\Sub", L"ownSub", 6);
  // A source opened for reading is enough.
  NRegistryKey source(Root, L"Src", KEY_READ);
  NRegistryKey destination(Root, L"Dst", KEY_ALL_ACCESS);
  // CopyTo copies from this key into the argument, the reverse of CopyTree's argument order.
  EXPECT_TRUE(source.CopyTo(destination));
  ExpectCopied(L"Dst");
  RegistryOverride::Value value;
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst", L"own", value));
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst\\Sub", L"ownSub", value));
}

TEST_F(KeyTest, CopyTreeIntoItsOwnSubtreeIsRefusedBeforeWriting) {
  MakeCopySource();
  RegistryOverride::CreateKey(Root, L"Src\\Sub\\Target");
  NRegistryKey source(Root, L"Src", KEY_ALL_ACCESS);
  // One destination sits directly below the source and one two levels down. Both are refused, and
  // IsKeyEmpty then shows that nothing was written.
  for (const wchar_t* path : {L"Src\\EmptyKey", L"Src\\Sub\\Target"}) {
    SCOPED_TRACE(path);
    NRegistryKey destination(Root, path, KEY_ALL_ACCESS);
    ASSERT_TRUE(destination.IsOpen());
    EXPECT_FALSE(NRegistryKey::CopyTree(destination, source));
    EXPECT_TRUE(NRegistryKey::IsKeyEmpty(Root, path));
  }
  // A sibling whose name merely begins like the source is no subkey of it.
  NRegistryKey sibling = MakeKey(L"Src2");
  // Src2 starts with the text "Src" but is not below Src\, so the containment check must compare
  // whole path levels, not raw text.
  EXPECT_TRUE(NRegistryKey::CopyTree(sibling, source));
  ExpectCopied(L"Src2");
  // Nor is the source's parent: copying a key up a level is allowed.
  NRegistryKey sub(Root, L"Src\\Sub", KEY_ALL_ACCESS);
  // Sub's contents are copied into Src, so its subkey Deeper appears as Src\Deeper.
  EXPECT_TRUE(NRegistryKey::CopyTree(source, sub));
  EXPECT_TRUE(Exists(L"Src\\Deeper"));
}

TEST_F(KeyTest, CopyTreeBetweenRootsAndFromAPredefinedRoot) {
  MakeCopySource();
  NRegistryKey source(Root, L"Src", KEY_ALL_ACCESS);
  RegistryOverride::CreateKey(HKEY_CURRENT_USER, L"Copy");
  NRegistryKey destination(HKEY_CURRENT_USER, L"Copy", KEY_ALL_ACCESS);
  ASSERT_TRUE(destination.IsOpen());
  EXPECT_TRUE(NRegistryKey::CopyTree(destination, source));
  RegistryOverride::Value value;
  EXPECT_TRUE(RegistryOverride::ReadRaw(HKEY_CURRENT_USER, L"Copy\\Sub\\Deeper", L"big", value));
  // The whole redirected machine root copied below the user root.
  NRegistryKey machine(Root);
  // The source here is the redirected machine root itself; the destination is under another root,
  // so it lies outside the source.
  EXPECT_TRUE(NRegistryKey::CopyTree(destination, machine));
  EXPECT_TRUE(RegistryOverride::ReadRaw(HKEY_CURRENT_USER, L"Copy\\Src\\Sub", L"multi", value));
  // An empty predefined root cannot be named, so it cannot be shown to lie outside the source.
  RegistryOverride::DeleteKey(HKEY_CURRENT_USER, L"Copy");
  NRegistryKey emptyRoot(HKEY_CURRENT_USER);
  EXPECT_FALSE(NRegistryKey::CopyTree(emptyRoot, source));
  // Nor the machine root into a key below it.
  NRegistryKey inside(Root, L"Src\\EmptyKey", KEY_ALL_ACCESS);
  // Any key under the machine root is inside it, so this copy is refused.
  EXPECT_FALSE(NRegistryKey::CopyTree(inside, machine));
}

TEST_F(KeyTest, CopyTreeReportsAValueItCouldNotWrite) {
  MakeCopySource();
  NRegistryKey source(Root, L"Src", KEY_ALL_ACCESS);
  NRegistryKey destination = MakeKey(L"Dst");
  {
    SetValueFailure failure;
    failure.failName = L"odd";
    // The failing value sits in Src itself, so the failure happens before any subkey is reached.
    EXPECT_FALSE(NRegistryKey::CopyTree(destination, source));
  }
  RegistryOverride::Value value;
  EXPECT_FALSE(RegistryOverride::ReadRaw(Root, L"Dst", L"odd", value));
  // The key's other values are written all the same; its subkeys are not copied.
  for (const wchar_t* name : {L"dword", L"", L"empty", L"typed"})
    EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst", name, value)) << name;
  EXPECT_FALSE(Exists(L"Dst\\Sub"));

  // A destination opened for reading takes no value at all.
  NRegistryKey readOnly(Root, L"Dst", KEY_READ);
  // A destination opened for reading refuses the copy, and CopyTree returns false.
  EXPECT_FALSE(NRegistryKey::CopyTree(readOnly, source));
}

// Byte for byte, whatever the type and whatever lies after the data in memory: a large value in the
// same key makes the buffer the values are read into large, and fresh large blocks hold zeros.
TEST_F(KeyTest, CopyTreeCopiesEveryValueExactly) {
  const std::vector<ExactValue> values = ExactValues();
  for (const ExactValue& exact : values)
    RegistryOverride::SetRaw(Root, L"Src\\Sub", exact.name.c_str(), exact.type, exact.bytes);
  // The 1 << 20 value is 1048576 bytes, which forces the read buffer to be large.
  RegistryOverride::SetRaw(Root, L"Src\\Sub", L"large", REG_BINARY, std::vector<BYTE>(1 << 20, 0x5A));
  NRegistryKey source(Root, L"Src", KEY_ALL_ACCESS);
  NRegistryKey destination = MakeKey(L"Dst");
  ASSERT_TRUE(NRegistryKey::CopyTree(destination, source));
  for (const ExactValue& exact : values) {
    SCOPED_TRACE(testing::PrintToString(exact.name));
    RegistryOverride::Value copy;
    ASSERT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst\\Sub", exact.name.c_str(), copy));
    EXPECT_EQ(copy.type, exact.type);
    EXPECT_EQ(copy.bytes, exact.bytes);
  }
}

TEST_F(KeyTest, CopyTreeNeedsTwoOpenKeys) {
  MakeCopySource();
  NRegistryKey source(Root, L"Src", KEY_ALL_ACCESS);
  NRegistryKey none;
  NRegistryKey destination = MakeKey(L"Dst");
  // A default-constructed key is not open; either side being unopened makes the copy refused.
  EXPECT_FALSE(NRegistryKey::CopyTree(none, source));
  EXPECT_FALSE(NRegistryKey::CopyTree(destination, none));
  // Neither refused copy wrote anything into Dst.
  EXPECT_TRUE(NRegistryKey::IsKeyEmpty(Root, L"Dst"));
}

TEST_F(KeyTest, DeepBranchesAreCopiedAndDeleted) {
  std::wstring path = L"Deep";
  // The path is "Deep" followed by 300 copies of "\\L": 4 + 600 = 604 characters.
  for (int level = 0; level < 300; ++level)
    path += L"\\L";
  RegistryOverride::SetDword(Root, path, L"bottom", 42);
  NRegistryKey source(Root, L"Deep", KEY_ALL_ACCESS);
  NRegistryKey destination = MakeKey(L"Copy");
  EXPECT_TRUE(NRegistryKey::CopyTree(destination, source));
  RegistryOverride::Value value;
  // substr(4) drops "Deep" and keeps the 300 "\\L" levels, so the value is looked for at the same
  // depth under Copy.
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Copy" + path.substr(4), L"bottom", value));
  EXPECT_TRUE(NRegistryKey::DeleteKeyTree(Root, L"Deep"));
  EXPECT_FALSE(Exists(L"Deep"));
}

using TestSupport::TokenPrivilege;

TEST_F(KeyTest, SaveAndLoadAHive) {
  MakeCopySource();
  TestSupport::TempFolder folder(L"TavrinHive");
  const std::wstring file = folder.PathOf(L"saved.hive");
  NRegistryKey source(Root, L"Src", KEY_ALL_ACCESS);
  {
    // Backup privilege is turned off here, and adjusted reports whether that worked. Saving a key
    // needs this privilege, so Save must fail.
    TokenPrivilege withoutBackup(L"SeBackupPrivilege", false);
    ASSERT_TRUE(withoutBackup.adjusted);
    EXPECT_FALSE(source.Save(folder.PathOf(L"denied.hive").c_str()));
  }
  TokenPrivilege backup(L"SeBackupPrivilege", true);
  TokenPrivilege restore(L"SeRestorePrivilege", true);
  ASSERT_TRUE(backup.adjusted && restore.adjusted);
  ASSERT_TRUE(source.Save(file.c_str()));

  // The mount name includes the process id, so concurrent runs do not mount under the same name.
  const std::wstring mount = L"TavrinHive" + std::to_wstring(GetCurrentProcessId());
  // The loaded hive's root matches Src, so each CopiedValues suffix applies directly under the
  // mount.
  ASSERT_TRUE(NRegistryKey::LoadHive(HKEY_USERS, mount.c_str(), file.c_str()));
  RegistryOverride::Value original;
  RegistryOverride::Value loaded;
  for (const Entry& e : CopiedValues) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(e.name)));
    ASSERT_TRUE(RegistryOverride::ReadRaw(Root, std::wstring(L"Src") + e.key, e.name, original));
    ASSERT_TRUE(RegistryOverride::ReadRaw(HKEY_USERS, mount + e.key, e.name, loaded));
    EXPECT_EQ(loaded.type, original.type);
    EXPECT_EQ(loaded.bytes, original.bytes);
  }
  // A missing file loads nothing; unloading takes the hive away.
  EXPECT_FALSE(NRegistryKey::LoadHive(HKEY_USERS, mount.c_str(), folder.PathOf(L"missing.hive").c_str()));
  // Unloading also needs the restore and backup privileges, so it is done here while both
  // TokenPrivilege objects are still alive.
  EXPECT_EQ(RegUnLoadKeyW(HKEY_USERS, mount.c_str()), ERROR_SUCCESS);
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_USERS, mount));
}

TEST_F(KeyTest, RestoreHandsTheKeyAndFileToThePlatform) {
  NRegistryKey key = MakeKey(L"Target");
  RestoreKeyRecorder restore;
  // The recorder answers ERROR_SUCCESS without reading any file, so the path can be made up.
  EXPECT_TRUE(key.Restore(L"C:\\hives\\saved.hive"));
  EXPECT_EQ(restore.calls, 1);
  EXPECT_EQ(restore.key, key.Handle());
  EXPECT_EQ(restore.file, L"C:\\hives\\saved.hive");
  EXPECT_EQ(restore.flags, 0u);
  restore.answer = ERROR_FILE_NOT_FOUND;
  // Any error answer from the platform makes Restore return false.
  EXPECT_FALSE(key.Restore(L"C:\\missing.hive"));
}

// A listing asks the key's sizes at its first step only: the system finds the longest name by
// looking at every subkey, so asking at every step would make a listing quadratic.
TEST_F(KeyTest, AListingAsksTheKeysSizesOnce) {
  std::vector<std::wstring> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back(L"Key" + std::to_wstring(i));
    RegistryOverride::CreateKey(Root, L"Listed\\" + names.back());
  }
  NRegistryKey key(Root, L"Listed", KEY_READ);
  // error stays ERROR_SUCCESS, so every query reaches the real function and is only counted.
  QueryInfoFailure counter; // passes every call on, counting them
  std::vector<std::wstring> found;
  std::wstring name;
  // The loop ends when NextSubKey returns false; it is given the index of each step.
  for (DWORD index = 0; key.NextSubKey(index, name); ++index)
    found.push_back(name);
  // Both lists are sorted, so the check does not depend on the order of enumeration.
  std::sort(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(found, names);
  // There is one query for all 40 steps and the final step together.
  EXPECT_EQ(counter.calls, 1);
  // The end of the listing is reported through LastError as ERROR_NO_MORE_ITEMS.
  EXPECT_EQ(key.LastError(), ERROR_NO_MORE_ITEMS);
}

} // namespace
} // namespace RegistryTests
