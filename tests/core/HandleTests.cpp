/*
 * Checks NUniqueHandle. First its owner rules are tested with a recording close function over int
 * pointers, then each concrete handle kind against the system's own check of whether the handle is
 * still open. An owner closes what it holds exactly once. Null is empty, as is the all-bits value
 * under AllBits traits. A move hands the handle on, and Put closes the held handle before offering
 * an empty slot for a system call to fill.
 */
#include "native/core/NUniqueHandle.h"
#include "native/setup/SetupApiHandles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <setupapi.h>

#include <vector>

using namespace Tavrin::Native;

namespace {

// A handle kind whose closing is recorded, to pin the owner's own rules.
std::vector<int*> closed;
// Appends each closed handle, so the tests can compare the order and the number of closes.
void RecordClose(int* handle) noexcept { closed.push_back(handle); }
using Recorded = NUniqueHandle<NHandleTraits<int*, RecordClose>>;
using RecordedAllBits = NUniqueHandle<NHandleTraits<int*, RecordClose, AllBits>>;

class OwnerRules : public ::testing::Test {
protected:
  // closed is shared by every test, so each one starts with an empty record.
  void SetUp() override { closed.clear(); }
  int a = 0, b = 0;
};

} // namespace

TEST_F(OwnerRules, ClosesOnceWhenDestroyed) {
  { Recorded owner(&a); }
  EXPECT_EQ(closed, std::vector<int*>{&a});
}

TEST_F(OwnerRules, EmptyOwnersCloseNothing) {
  {
    Recorded none;
    Recorded null(nullptr);
    RecordedAllBits invalid(reinterpret_cast<int*>(AllBits));
    EXPECT_FALSE(none);
    EXPECT_FALSE(null.IsValid());
    EXPECT_FALSE(invalid.IsValid());
    // A default AllBits owner holds the all-bits value rather than null.
    EXPECT_EQ(RecordedAllBits().Get(), reinterpret_cast<int*>(AllBits));
  }
  EXPECT_TRUE(closed.empty());
}

TEST_F(OwnerRules, MovesHandTheHandleOn) {
  Recorded first(&a);
  Recorded second(std::move(first));
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(second.Get(), &a);
  Recorded third(&b);
  third = std::move(second); // b is closed, a moves on
  EXPECT_EQ(closed, std::vector<int*>{&b});
  EXPECT_EQ(third.Get(), &a);
  // Moving an owner into itself keeps the handle and closes nothing.
  third = std::move(third);
  EXPECT_EQ(third.Get(), &a);
  EXPECT_EQ(closed.size(), 1u);
}

TEST_F(OwnerRules, ResetReleaseAndPut) {
  Recorded owner(&a);
  owner.Reset(&a); // the same handle again: nothing closed
  EXPECT_TRUE(closed.empty());
  owner.Reset(&b);
  EXPECT_EQ(closed, std::vector<int*>{&a});
  EXPECT_EQ(owner.Release(), &b);
  EXPECT_FALSE(owner.IsValid());
  owner.Reset(&a);
  int** slot = owner.Put(); // closes a, offers the empty slot
  EXPECT_EQ(closed, (std::vector<int*>{&a, &a}));
  ASSERT_EQ(*slot, nullptr);
  *slot = &b;
  EXPECT_EQ(owner.Get(), &b);
}

namespace {

// Whether a kernel object handle is still open.
bool IsOpenKernelHandle(HANDLE handle) {
  DWORD flags = 0;
  // GetHandleInformation fails on a handle that is no longer open.
  return GetHandleInformation(handle, &flags) != 0;
}

} // namespace

// Every kind of handle, with the system's own answer to "is it still open?".
TEST(HandleKinds, EachKindIsClosedByItsOwnerAndKeepsTheLastError) {
  // The temporary folder gives the file and find handles real objects to open.
  TestSupport::TempFolder folder(L"Handles");
  const std::wstring file = folder.AddFile(L"a.txt", "x");

  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  HANDLE opened =
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(opened, INVALID_HANDLE_VALUE);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder.Path() + L"\\*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  ASSERT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr) << "loaded before the test";
  HMODULE module = LoadLibraryW(L"msimg32.dll");
  ASSERT_NE(module, nullptr);

  SetLastError(4711);
  {
    NKernelHandle eventOwner(event);
    NFileHandle fileOwner(opened);
    NFindHandle findOwner(find);
    NRegistryKeyHandle keyOwner(key);
    NModuleHandle moduleOwner(module);
    NLocalMemory memory(LocalAlloc(LMEM_FIXED, 16));
    // These two kinds are checked only for being valid before they are closed.
    NDeviceInfoSetHandle devices(SetupDiCreateDeviceInfoList(nullptr, nullptr));
    EXPECT_TRUE(memory.IsValid());
    EXPECT_TRUE(devices.IsValid());
    EXPECT_TRUE(IsOpenKernelHandle(event));
    // Set just before the owners close, so a close that changed the last error would show in the
    // check after the scope.
    SetLastError(4711);
  }
  EXPECT_EQ(GetLastError(), 4711u);
  EXPECT_FALSE(IsOpenKernelHandle(event));
  EXPECT_FALSE(IsOpenKernelHandle(opened));
  // A find handle is checked by using it: FindNextFileW on a closed handle fails with
  // ERROR_INVALID_HANDLE.
  EXPECT_FALSE(FindNextFileW(find, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DWORD subKeys = 0;
  // A closed registry key makes RegQueryInfoKeyW fail with ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
  // The module owner freed the only load, so msimg32.dll is unmapped again.
  EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr);
}

TEST(HandleKinds, PredefinedRootsAndTheNoKeyHandleAreNeverClosed) {
  { NRegistryKeyHandle root(HKEY_CURRENT_USER); }
  HKEY key = nullptr;
  // Opening a subkey under the root after its owner ended shows the owner left the root open.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // The all-bits handle a failed NRegistryKey::Open returns closes nothing (and does not crash).
  { NRegistryKeyHandle none(reinterpret_cast<HKEY>(AllBits)); }
}

TEST(HandleKinds, PutReceivesAHandleFromTheSystem) {
  NRegistryKeyHandle key;
  // Put hands the empty slot to RegOpenKeyExW as its out-parameter, and the owner closes the key
  // at the end of the test.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
  EXPECT_TRUE(key.IsValid());
  DWORD subKeys = 0;
  EXPECT_EQ(RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
}
