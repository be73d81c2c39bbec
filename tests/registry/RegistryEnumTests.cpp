/*
 * Tests how NRegistryKey enumerates subkeys and values: names, class names, last-write times,
 * value types and data, the end of the listing, and what the outputs hold when a call fails. Keys
 * are built through RegistryOverride under the redirected HKEY_LOCAL_MACHINE. The Enumerations
 * table lets one test run every enumeration form against an empty key and an unopened one. Spies
 * count the underlying enumeration calls and, through before, change the registry just before a
 * call runs, as another program might.
 */
#include "KeyTest.h"
#include "RegistrySpies.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;
using TestSupport::RegistryOverride;

namespace RegistryTests {
namespace {

// The longest names the registry takes: 255 characters for a key, 16383 for a value.
const std::wstring LongKeyName(255, L'k');
// Together with LongKeyName these reach the registry's limits, so listings must return names at
// full length.
const std::wstring LongValueName(16383, L'v');

// The registry lists entries in its own order, not the order of creation, so both sides are sorted
// before comparing.
std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Builds an expected value from raw bytes, so a test can state odd sizes and types directly, such
// as a 3-byte REG_SZ or the unknown type 0x1234.
NRegistryValue Value(DWORD type, const std::vector<BYTE>& bytes) {
  NRegistryValue value;
  value.Assign(type, bytes.data(), static_cast<DWORD>(bytes.size()));
  return value;
}

// Every enumeration form, reading only the name.
using Enumeration = std::function<bool(const NRegistryKey&, DWORD, std::wstring&)>;
// Each entry takes an index and fills name; the forms that read more than the name discard the
// rest, so one loop can check them all alike.
const std::pair<const char*, Enumeration> Enumerations[] = {
    {"EnumSubKey",
     [](const NRegistryKey& key, DWORD i, std::wstring& name) { return key.EnumSubKey(i, name, nullptr); }},
    {"EnumSubKey with class",
     [](const NRegistryKey& key, DWORD i, std::wstring& name) {
       std::wstring className;
       return key.EnumSubKey(i, name, className, nullptr);
     }},
    {"EnumValueName",
     [](const NRegistryKey& key, DWORD i, std::wstring& name) { return key.EnumValueName(i, name); }},
    {"EnumValue",
     [](const NRegistryKey& key, DWORD i, std::wstring& name) {
       NRegistryValue value;
       return key.EnumValue(i, name, value);
     }},
};

TEST_F(KeyTest, EnumSubKeyListsEverySubKeyAndStopsAtTheCount) {
  const std::vector<std::wstring> names = {L"Alpha", L"Beta", LongKeyName, L"Gamma"};
  for (const std::wstring& name : names)
    RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Parent\\" + name);
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, L"Parent", L"NotAKey", L"x");
  NRegistryKey key(HKEY_LOCAL_MACHINE, L"Parent", KEY_READ);
  // The string value NotAKey must not add to the subkey count.
  ASSERT_EQ(key.SubKeyCount(), 4u);

  std::vector<std::wstring> found;
  std::wstring name;
  // never is the zero FILETIME; each last-write time must differ from it and must not lie after
  // now, which is taken after the keys were made.
  const FILETIME never{};
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  for (DWORD i = 0; i < 4; ++i) {
    FILETIME written{};
    ASSERT_TRUE(key.EnumSubKey(i, name, &written)) << i;
    EXPECT_NE(CompareFileTime(&written, &never), 0);
    EXPECT_LE(CompareFileTime(&written, &now), 0);
    found.push_back(name);
    std::wstring again;
    // Reading the same index again without asking for the time must give the same name.
    ASSERT_TRUE(key.EnumSubKey(i, again, nullptr));
    EXPECT_EQ(again, name);
  }
  EXPECT_EQ(Sorted(found), Sorted(names));

  // At the count (4) and beyond it, the call fails and leaves name as it was.
  name = L"kept";
  EXPECT_FALSE(key.EnumSubKey(4, name, nullptr));
  EXPECT_FALSE(key.EnumSubKey(5, name, nullptr));
  EXPECT_EQ(name, L"kept");
}

TEST_F(KeyTest, EnumSubKeyReadsClassNames) {
  // The class is passed as a writable buffer; the 300-character class is longer than any key name
  // may be and must still come back whole.
  wchar_t device[] = L"Device";
  std::wstring longClass(300, L'c');
  const std::vector<std::pair<std::wstring, wchar_t*>> keys = {
      {L"WithClass", device}, {L"WithoutClass", nullptr}, {L"LongClass", &longClass[0]}};
  for (const auto& [name, className] : keys) {
    NRegistryKey made(NRegistryKey::Create(HKEY_LOCAL_MACHINE, (L"Parent\\" + name).c_str(), KEY_ALL_ACCESS,
                                           className, 0, nullptr, nullptr));
    ASSERT_TRUE(made.IsOpen());
  }
  NRegistryKey key(HKEY_LOCAL_MACHINE, L"Parent", KEY_READ);
  std::map<std::wstring, std::wstring> found;
  std::wstring name, className;
  DWORD i = 0;
  for (; key.EnumSubKey(i, name, className, nullptr); ++i)
    found[name] = className;
  // Three entries are listed before the first failure, and the key made with a null class reads
  // back an empty class.
  EXPECT_EQ(i, 3u);
  EXPECT_EQ(found, (std::map<std::wstring, std::wstring>{
                       {L"WithClass", L"Device"}, {L"WithoutClass", L""}, {L"LongClass", longClass}}));
}

TEST_F(KeyTest, EnumValueReadsNamesTypesAndData) {
  const std::wstring path = L"Values";
  std::map<std::wstring, NRegistryValue> expected;
  // The default value has the empty name; its four bytes are the UTF-16 character 'd' followed by
  // a terminating null.
  expected[L""] = Value(REG_SZ, {'d', 0, 0, 0}); // the default value
  expected[L"Dword"] = Value(REG_DWORD, {7, 0, 0, 0});
  expected[L"Binary"] = Value(REG_BINARY, {1, 2, 3});
  expected[L"Empty"] = Value(REG_BINARY, {});
  // Three bytes of REG_SZ: an odd size with no terminator, which must come back byte for byte.
  expected[L"Odd"] = Value(REG_SZ, {'a', 0, 'b'});
  // Large data here and the longest value name below make the reads go beyond any small fixed
  // buffer.
  expected[L"Large"] = Value(REG_BINARY, std::vector<BYTE>(5000, 0xAB));
  expected[LongValueName] = Value(0x1234, {9});
  for (const auto& [name, value] : expected)
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, path, name.c_str(), value.Type(), value.Data(),
                             value.Size());

  NRegistryKey key(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ);
  // The default value counts like any other, so seven values are expected.
  ASSERT_EQ(key.ValueCount(), expected.size());
  std::map<std::wstring, NRegistryValue> found;
  std::wstring name;
  for (DWORD i = 0; i < expected.size(); ++i) {
    NRegistryValue value;
    ASSERT_TRUE(key.EnumValue(i, name, value)) << i;
    std::wstring nameOnly;
    ASSERT_TRUE(key.EnumValueName(i, nameOnly));
    EXPECT_EQ(nameOnly, name);
    found[name] = std::move(value);
  }
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [name, value] : expected) {
    // The trace gives the name's length, since printing the 16383-character name would flood the
    // output.
    SCOPED_TRACE(testing::Message() << "value of " << name.size() << " characters");
    ASSERT_EQ(found.count(name), 1u);
    EXPECT_TRUE(found[name] == value);
  }

  // A failed read past the end must leave both name and value untouched.
  NRegistryValue untouched = Value(REG_BINARY, {5});
  name = L"kept";
  EXPECT_FALSE(key.EnumValue(DWORD(expected.size()), name, untouched));
  EXPECT_FALSE(key.EnumValueName(DWORD(expected.size()), name));
  EXPECT_EQ(name, L"kept");
  EXPECT_TRUE(untouched == Value(REG_BINARY, {5}));
}

TEST_F(KeyTest, EmptyAndMissingKeysEnumerateNothing) {
  NRegistryKey empty = MakeKey(L"Empty");
  // none is a default NRegistryKey holding no key.
  NRegistryKey none;
  for (const auto& [what, enumerate] : Enumerations) {
    SCOPED_TRACE(what);
    std::wstring name = L"kept";
    EXPECT_FALSE(enumerate(empty, 0, name));
    EXPECT_FALSE(enumerate(none, 0, name));
    // Failing on either key must leave name as given.
    EXPECT_EQ(name, L"kept");
  }
}

// Unlike the end of the listing, a failure below the count clears name and className instead of
// keeping them.
TEST_F(KeyTest, SubKeysUnreadableBelowTheCountGiveEmptyTexts) {
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Parent\\Child");
  // Counting needs the query right only; listing needs the enumeration right.
  NRegistryKey key(HKEY_LOCAL_MACHINE, L"Parent", KEY_QUERY_VALUE);
  ASSERT_EQ(key.SubKeyCount(), 1u);
  std::wstring name = L"stale", className = L"stale";
  EXPECT_FALSE(key.EnumSubKey(0, name, nullptr));
  EXPECT_EQ(name, L"");
  name = L"stale";
  EXPECT_FALSE(key.EnumSubKey(0, name, className, nullptr));
  EXPECT_EQ(name, L"");
  EXPECT_EQ(className, L"");
}

TEST_F(KeyTest, SubKeyWhoseNameGrewIsReadAgain) {
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Parent\\B");
  NRegistryKey key(HKEY_LOCAL_MACHINE, L"Parent", KEY_READ);
  // Between the size query and the read, a subkey with a longer name takes index 0.
  const std::wstring longer = L"A" + std::wstring(200, L'a');
  // Subkeys are listed in name order, so before(1) puts the longer name at index 0 just before the
  // first read; that read no longer fits the buffer sized earlier, and a second call must fetch
  // it.
  EnumKeySpy spy;
  spy.before = [&](int call) {
    if (call == 1)
      RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, L"Parent\\" + longer);
  };
  std::wstring name;
  ASSERT_TRUE(key.EnumSubKey(0, name, nullptr));
  EXPECT_EQ(name, longer);
  // Two calls: the one that found the buffer too small and the retry.
  EXPECT_EQ(spy.calls, 2);
}

// The loop the collectors use goes past an entry it cannot read, to the end of the listing.
TEST_F(KeyTest, NextSubKeySkipsEntriesThatCannotBeRead) {
  for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
    RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, std::wstring(L"Parent\\") + name);
  NRegistryKey key(HKEY_LOCAL_MACHINE, L"Parent", KEY_READ);
  const auto list = [&] {
    std::vector<std::wstring> found;
    std::wstring name;
    for (DWORD i = 0; key.NextSubKey(i, name); ++i)
      found.push_back(name);
    return found;
  };
  EXPECT_EQ(Sorted(list()), (std::vector<std::wstring>{L"A", L"B", L"C", L"D"}));
  // With failIndex set, the spy fails the enumeration at that index for the spy's lifetime:
  // EnumSubKey reports the failure, while NextSubKey must step past it and still list the rest.
  for (long unreadable : {0L, 1L, 3L}) {
    SCOPED_TRACE(unreadable);
    EnumKeySpy spy;
    spy.failIndex = unreadable;
    std::wstring name;
    EXPECT_FALSE(key.EnumSubKey(DWORD(unreadable), name, nullptr));
    std::vector<std::wstring> expected = {L"A", L"B", L"C", L"D"};
    // Index 3 is the last entry, so skipping it checks that the listing still ends cleanly at the
    // count.
    expected.erase(expected.begin() + unreadable);
    EXPECT_EQ(Sorted(list()), expected);
  }
  // Nothing readable at all: the listing ends at the count.
  EnumKeySpy spy;
  spy.failIndex = -1;
  // Opened with KEY_QUERY_VALUE only, the key can be counted but no entry can be read, so
  // NextSubKey passes all four and leaves index at the count, 4.
  NRegistryKey unlistable(HKEY_LOCAL_MACHINE, L"Parent", KEY_QUERY_VALUE);
  std::wstring name;
  DWORD index = 0;
  EXPECT_FALSE(unlistable.NextSubKey(index, name));
  EXPECT_EQ(index, 4u);
  NRegistryKey none;
  index = 0;
  // A key holding nothing has no count, so NextSubKey fails at once.
  EXPECT_FALSE(none.NextSubKey(index, name));
}

TEST_F(KeyTest, ValuesChangedBetweenCountAndReadGiveEmptyResults) {
  const std::wstring path = L"Changing";
  // What another program does between the count and the enumeration call.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"value removed", [&] { RegistryOverride::DeleteValue(HKEY_LOCAL_MACHINE, path, L"A"); }},
      {"value grown",
       [&] {
         RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, path, L"A", REG_BINARY, std::vector<BYTE>(100, 1));
       }},
  };
  // Each change runs once, inside the first enumeration call and before the original, so the value
  // no longer matches what was seen when it was counted.
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, path, L"A", 1);
    NRegistryKey key(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ);
    EnumValueSpy spy;
    spy.before = [&](int) { change(); };
    std::wstring name = L"stale";
    NRegistryValue value = Value(REG_BINARY, {5});
    // Both changes fail after one call with no retry, and every output is cleared: empty name,
    // type 0, no data, size 0.
    EXPECT_FALSE(key.EnumValue(0, name, value));
    EXPECT_EQ(spy.calls, 1);
    EXPECT_EQ(name, L"");
    EXPECT_EQ(value.Type(), 0u);
    EXPECT_EQ(value.Data(), nullptr);
    EXPECT_EQ(value.Size(), 0u);
  }
  // Names alone fail only when the value went away.
  RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, path, L"A", 1);
  NRegistryKey key(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ);
  EnumValueSpy spy;
  spy.before = [&](int) { changes[0].second(); };
  std::wstring name = L"stale";
  // After the removal there is no value at index 0, so the name read fails and clears name.
  EXPECT_FALSE(key.EnumValueName(0, name));
  EXPECT_EQ(name, L"");
}

} // namespace
} // namespace RegistryTests
