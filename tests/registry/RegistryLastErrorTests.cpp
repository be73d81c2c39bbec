// The Win32 result each operation leaves readable through LastError().
#include "KeyTest.h"

#include <functional>

using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;

namespace RegistryTests {
namespace {

// Runs the operations on one key in order and checks the result and LastError of each; success
// cases read ERROR_SUCCESS right after failing ones, so each operation sets LastError afresh.
TEST_F(KeyTest, LastErrorSaysWhyAnOperationFailed) {
  NRegistryKey key = MakeKey(L"Software\\LastError");
  ASSERT_TRUE(key.IsOpen());
  ASSERT_TRUE(key.SetDword(L"Number", 7));
  EXPECT_EQ(key.LastError(), ERROR_SUCCESS);
  struct Case {
    const char* what;
    std::function<bool(NRegistryKey&)> operation;
    bool result;
    long error;
  } cases[] = {
      {"missing value",
       [](NRegistryKey& k) {
         NRegistryValue v;
         return k.QueryValue(L"Missing", v);
       },
       false, ERROR_FILE_NOT_FOUND},
      {"value read",
       [](NRegistryKey& k) {
         NRegistryValue v;
         return k.QueryValue(L"Number", v);
       },
       true, ERROR_SUCCESS},
      {"text of a number",
       [](NRegistryKey& k) {
         std::wstring t;
         // A REG_DWORD read as text fails with ERROR_UNSUPPORTED_TYPE instead of being converted.
         return k.QueryString(L"Number", t);
       },
       false, ERROR_UNSUPPORTED_TYPE},
      {"missing text", [](NRegistryKey& k) { return !k.GetString(L"Missing").empty(); }, false,
       ERROR_FILE_NOT_FOUND},
      {"end of subkeys",
       [](NRegistryKey& k) {
         std::wstring n;
         // The key has no subkeys, so index 0 is already past the end.
         return k.EnumSubKey(0, n, nullptr);
       },
       false, ERROR_NO_MORE_ITEMS},
      {"first value",
       [](NRegistryKey& k) {
         std::wstring n;
         return k.EnumValueName(0, n);
       },
       true, ERROR_SUCCESS},
      {"end of values",
       [](NRegistryKey& k) {
         std::wstring n;
         // The key holds only Number, so index 1 is the end of the values.
         return k.EnumValueName(1, n);
       },
       false, ERROR_NO_MORE_ITEMS},
      {"delete missing", [](NRegistryKey& k) { return k.DeleteValue(L"Missing"); }, false,
       ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.operation(key), c.result);
    EXPECT_EQ(key.LastError(), c.error);
  }
}

TEST_F(KeyTest, LastErrorOfKeysThatCouldNotBeOpenedOrWritten) {
  NRegistryKey missing(HKEY_LOCAL_MACHINE, L"Software\\NoSuchKey4711", KEY_READ);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.LastError(), ERROR_FILE_NOT_FOUND);

  NRegistryKey noParent(NRegistryKey::NoKey, L"Software", KEY_READ);
  // A NoKey parent gives ERROR_INVALID_HANDLE.
  EXPECT_EQ(noParent.LastError(), ERROR_INVALID_HANDLE);

  // The static Open reports through the thread's last error, which is cleared first to show that
  // Open is what sets it.
  SetLastError(0);
  EXPECT_EQ(NRegistryKey::Open(HKEY_LOCAL_MACHINE, L"Software\\NoSuchKey4711", KEY_READ),
            NRegistryKey::NoKey);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  NRegistryKey readOnly = MakeKey(L"Software\\ReadOnly", KEY_READ);
  ASSERT_TRUE(readOnly.IsOpen());
  EXPECT_FALSE(readOnly.SetString(L"Name", L"text"));
  EXPECT_EQ(readOnly.LastError(), ERROR_ACCESS_DENIED);

  // A moved key takes its last result along.
  NRegistryKey moved(std::move(readOnly));
  EXPECT_EQ(moved.LastError(), ERROR_ACCESS_DENIED);
  // The moved-from key starts over at ERROR_SUCCESS, and a successful Close sets ERROR_SUCCESS as
  // well.
  EXPECT_EQ(readOnly.LastError(), ERROR_SUCCESS);
  EXPECT_TRUE(moved.Close());
  EXPECT_EQ(moved.LastError(), ERROR_SUCCESS);
}

} // namespace
} // namespace RegistryTests
