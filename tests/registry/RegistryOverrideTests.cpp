/*
 * Checks that a live RegistryOverride points HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER at two
 * separate empty keys, and that destroying it brings back the real roots and removes its scratch
 * key. It also checks that each override gets a new scratch path, that a second override built
 * while one is alive throws std::logic_error, and that the static helpers write and read values
 * byte for byte. One test holds the override in std::optional so it can end partway through and
 * the restore can be checked.
 */
#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

using TestSupport::RegistryOverride;

namespace {

// A key every prefix has.
const wchar_t SystemKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";

// Both counts start at 1, so a query that fails without writing them makes the key look not empty,
// as well as failing the expectation.
bool IsEmpty(HKEY root) {
  DWORD subKeys = 1, values = 1;
  EXPECT_EQ(RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  return subKeys == 0 && values == 0;
}

TEST(RegistryOverride, RedirectsBothRootsToFreshKeysAndRestoresThem) {
  ASSERT_TRUE(RegistryOverride::KeyExists(HKEY_LOCAL_MACHINE, SystemKey));
  // The override is built in place inside the optional so that reset() can end it while the test
  // is still running.
  std::optional<RegistryOverride> registry(std::in_place);
  // The scratch path is saved now because the object is gone after the reset.
  const std::wstring scratch = registry->ScratchPath();
  // A key that exists under the real machine root cannot be seen here, which shows the root is
  // redirected.
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_LOCAL_MACHINE, SystemKey));
  EXPECT_TRUE(IsEmpty(HKEY_LOCAL_MACHINE));
  EXPECT_TRUE(IsEmpty(HKEY_CURRENT_USER));

  RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, L"Machine", L"N", 1);
  RegistryOverride::SetDword(HKEY_CURRENT_USER, L"User", L"N", 2);
  // Each value shows up only under the root it was written to, so the two roots go to different
  // keys.
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_CURRENT_USER, L"Machine"));
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_LOCAL_MACHINE, L"User"));

  registry.reset();
  EXPECT_TRUE(RegistryOverride::KeyExists(HKEY_LOCAL_MACHINE, SystemKey));
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_LOCAL_MACHINE, L"Machine"));
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_CURRENT_USER, L"User"));
  // After the reset, the scratch path no longer exists under the real user root.
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_CURRENT_USER, scratch));
}

TEST(RegistryOverride, EachOverrideStartsFresh) {
  std::wstring first;
  {
    RegistryOverride registry;
    first = registry.ScratchPath();
    RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Left");
  }
  RegistryOverride registry;
  EXPECT_NE(registry.ScratchPath(), first);
  EXPECT_TRUE(IsEmpty(HKEY_LOCAL_MACHINE));
}

TEST(RegistryOverride, OnlyOneAtATime) {
  RegistryOverride registry;
  EXPECT_THROW(RegistryOverride(), std::logic_error);
  EXPECT_TRUE(IsEmpty(HKEY_LOCAL_MACHINE)); // the first is still in place
}

TEST(RegistryOverride, HelpersWriteAndReadExactValues) {
  RegistryOverride registry;
  // 0x1234 is not a standard value type; the helper must store the type number exactly as given.
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, L"A\\B", L"Odd", 0x1234, {1, 2, 3});
  // A null name writes the key's default value, and null data with size 0 stores an empty value;
  // it is read back below under the name L"".
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, L"A\\B", nullptr, REG_SZ, nullptr, 0);
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, L"A", L"Text", L"ab");
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, L"A", L"Path", L"%x%", REG_EXPAND_SZ);
  // An empty path writes to the redirected root itself.
  RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, L"", L"Number", 0x01020304);

  struct Case {
    const wchar_t* path;
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
  };
  // Strings are stored as UTF-16 with a terminating null: "ab" gives 'a',0,'b',0,0,0, six bytes.
  // The DWORD 0x01020304 is stored little-endian as 4,3,2,1.
  const Case cases[] = {
      {L"A\\B", L"Odd", 0x1234, {1, 2, 3}},
      {L"A\\B", L"", REG_SZ, {}},
      {L"A", L"Text", REG_SZ, {'a', 0, 'b', 0, 0, 0}},
      {L"A", L"Path", REG_EXPAND_SZ, {'%', 0, 'x', 0, '%', 0, 0, 0}},
      {L"", L"Number", REG_DWORD, {4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    RegistryOverride::Value value;
    ASSERT_TRUE(RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, c.path, c.name, value));
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.bytes, c.bytes);
  }
  RegistryOverride::Value value;
  EXPECT_FALSE(RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, L"A", L"Missing", value));
  EXPECT_FALSE(RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, L"Missing", L"Text", value));

  RegistryOverride::DeleteValue(HKEY_LOCAL_MACHINE, L"A", L"Text");
  EXPECT_FALSE(RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, L"A", L"Text", value));
  // A value that is already deleted cannot be deleted again; the helper throws std::runtime_error
  // instead.
  EXPECT_THROW(RegistryOverride::DeleteValue(HKEY_LOCAL_MACHINE, L"A", L"Text"), std::runtime_error);

  RegistryOverride::DeleteKey(HKEY_LOCAL_MACHINE, L"A");
  EXPECT_FALSE(RegistryOverride::KeyExists(HKEY_LOCAL_MACHINE, L"A"));
  // The empty path names the root itself, which still exists after its only subkey is removed.
  EXPECT_TRUE(RegistryOverride::KeyExists(HKEY_LOCAL_MACHINE, L""));
}

} // namespace
