/*
 * Tests the conversion between registry values and lists of strings. ToStringList reads
 * REG_MULTI_SZ as a sequence that ends at the first empty string or at the end of the data, and
 * reads REG_SZ, REG_EXPAND_SZ and REG_LINK as one string each. NextString walks the same
 * multi-string with a cursor held by the caller. FromStringList builds REG_SZ or REG_MULTI_SZ and
 * refuses lists that would not read back the same. GuardedValue places the data just before an
 * inaccessible page, so any read past the stated size ends the program.
 */
#include "native/registry/NRegistryValue.h"
#include "native/text/StringList.h"

#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::GuardedValue;
using List = std::vector<std::wstring>;

namespace {

// The characters of a literal with its embedded zeros, without the literal's own terminator.
template <std::size_t N> std::wstring Chars(const wchar_t (&text)[N]) { return std::wstring(text, N - 1); }

// Builds a value of any type from characters, two bytes each; the size comes from the string's
// length, so embedded zeros from Chars are kept.
NRegistryValue Value(DWORD type, const std::wstring& chars) {
  NRegistryValue value;
  value.Assign(type, reinterpret_cast<const BYTE*>(chars.data()), static_cast<DWORD>(chars.size() * 2));
  return value;
}

// Collects into a fresh list, so the result shows only what this one value yields.
List Strings(const NRegistryValue& value) {
  List list;
  ToStringList(value, list);
  return list;
}

} // namespace

TEST(NextString, WalksAMultiStringAndStopsAtTheEmptyString) {
  const NRegistryValue value = Value(REG_MULTI_SZ, Chars(L"one\0two\0\0"));
  // A null cursor means start at the beginning; each call moves it past the string it returns.
  const wchar_t* cursor = nullptr;
  // Preset to 99 so the check shows it is overwritten with the string's length, 3 for "one".
  std::size_t length = 99;
  const wchar_t* first = NextString(value, cursor, &length);
  ASSERT_NE(first, nullptr);
  // The first string is returned in place, as a pointer into the value's own data.
  EXPECT_EQ(first, reinterpret_cast<const wchar_t*>(value.Data()));
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::wstring(first), L"one");
  const wchar_t* second = NextString(value, cursor);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::wstring(second), L"two");
  // The empty string after "two" ends the list, and later calls keep returning null.
  EXPECT_EQ(NextString(value, cursor), nullptr);
  EXPECT_EQ(NextString(value, cursor), nullptr); // stays at the end
}

// An empty string ends a multi-string even when more data follows, data cut short still yields its
// last string, and REG_SZ yields only the text before its first zero, or one empty string when the
// data starts with a zero.
TEST(ToStringList, ByTypeAndContent) {
  struct Case {
    const char* name;
    DWORD type;
    std::wstring chars;
    List expected;
  } cases[] = {
      {"multi", REG_MULTI_SZ, Chars(L"a\0bc\0\0"), {L"a", L"bc"}},
      {"multi, one", REG_MULTI_SZ, Chars(L"only\0\0"), {L"only"}},
      {"multi, empty", REG_MULTI_SZ, Chars(L"\0"), {}},
      {"multi, none", REG_MULTI_SZ, L"", {}},
      {"multi, an empty string ends it", REG_MULTI_SZ, Chars(L"a\0\0b\0\0"), {L"a"}},
      {"multi, no final zero", REG_MULTI_SZ, Chars(L"a\0b\0"), {L"a", L"b"}},
      {"multi, last unterminated", REG_MULTI_SZ, Chars(L"a\0bcd"), {L"a", L"bcd"}},
      {"sz", REG_SZ, Chars(L"text\0"), {L"text"}},
      {"sz, one string only", REG_SZ, Chars(L"a\0b\0\0"), {L"a"}},
      {"sz, unterminated", REG_SZ, L"abc", {L"abc"}},
      {"sz, empty", REG_SZ, Chars(L"\0"), {L""}},
      {"expand sz", REG_EXPAND_SZ, Chars(L"%PATH%\0"), {L"%PATH%"}},
      {"link", REG_LINK, Chars(L"\\Registry\\x\0"), {L"\\Registry\\x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Strings(Value(c.type, c.chars)), c.expected);
  }
}

TEST(ToStringList, AppendsAndReturnsTheNewSize) {
  List list = {L"x", L"y", L"z"};
  // Results are appended, and the return value is the list's size afterwards: 3 old strings plus 2
  // new ones make 5.
  EXPECT_EQ(ToStringList(Value(REG_MULTI_SZ, Chars(L"a\0b\0\0")), list), 5);
  EXPECT_EQ(list, (List{L"x", L"y", L"z", L"a", L"b"}));
  EXPECT_EQ(ToStringList(Value(REG_SZ, Chars(L"c\0")), list), 6);
  EXPECT_EQ(list.back(), L"c");
}

TEST(ToStringList, RefusesOtherTypesAndLeavesTheListAlone) {
  // Types other than the string types, including unregistered numbers, return 0 and add nothing.
  for (DWORD type : {0ul, 3ul, 4ul, 5ul, 8ul, 11ul, 0x12345ul}) {
    List list = {L"kept"};
    NRegistryValue value = Value(type, Chars(L"a\0\0"));
    EXPECT_EQ(ToStringList(value, list), 0) << type;
    EXPECT_EQ(list, List{L"kept"});
  }
}

TEST(FromStringList, OneStringIsASingleStringUnlessForced) {
  NRegistryValue value;
  // With forcing off, a single string becomes REG_SZ, and its data is the characters followed by
  // one zero.
  ASSERT_TRUE(FromStringList({L"abc"}, value, false));
  EXPECT_EQ(value.Type(), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(value, Value(REG_SZ, Chars(L"abc\0")));

  // Forcing the multi form adds the second zero that ends the list.
  ASSERT_TRUE(FromStringList({L"abc"}, value, true));
  EXPECT_EQ(value, Value(REG_MULTI_SZ, Chars(L"abc\0\0")));
}

TEST(FromStringList, SeveralStringsEndToEndWithAFinalZero) {
  NRegistryValue value;
  for (bool force : {false, true}) {
    ASSERT_TRUE(FromStringList({L"a", L"bc", L"def"}, value, force));
    EXPECT_EQ(value, Value(REG_MULTI_SZ, Chars(L"a\0bc\0def\0\0")));
    // The 20 bytes are 4 for "a" and its zero, 6 for "bc", 8 for "def" and 2 for the final zero.
    EXPECT_EQ(value.Size(), 2u + 4 + 6 + 8);
  }
}

TEST(FromStringList, EmptyListLeavesTheValue) {
  NRegistryValue value = Value(REG_BINARY, L"xy");
  // An empty list can be written in neither form, so both calls fail and leave the earlier
  // REG_BINARY value as it was.
  EXPECT_FALSE(FromStringList({}, value, false));
  EXPECT_FALSE(FromStringList({}, value, true));
  EXPECT_EQ(value, Value(REG_BINARY, L"xy"));
}

// The multi-string form cannot hold an empty string (it reads as the end) and no form holds a
// string with a zero inside (it reads as two, or as its first part): such lists are refused rather
// than written as a value that reads back as another list.
TEST(FromStringList, RefusesListsThatWouldReadBackAsOthers) {
  // A zero at the end of a string would read back as an empty string and end the list early, so
  // that case is refused too.
  const struct {
    const char* name;
    List list;
    bool forceMulti;
  } cases[] = {
      {"empty string inside", {L"a", L"", L"b"}, false},
      {"empty string inside, forced", {L"a", L"", L"b"}, true},
      {"empty string last", {L"a", L""}, false},
      {"empty string first", {L"", L"a"}, false},
      {"only an empty string, forced", {L""}, true},
      {"a zero inside the only string", {Chars(L"a\0b")}, false},
      {"a zero inside the only string, forced", {Chars(L"a\0b")}, true},
      {"a zero inside the second string", {L"x", Chars(L"a\0b")}, false},
      {"a zero at the end of a string", {Chars(L"a\0"), L"b"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a REG_BINARY value, so the check can show that a refusal leaves the
    // value untouched.
    NRegistryValue value = Value(REG_BINARY, L"xy");
    EXPECT_FALSE(FromStringList(c.list, value, c.forceMulti));
    EXPECT_EQ(value, Value(REG_BINARY, L"xy"));
  }
}

// One empty string fits a single string value, and reads back as itself.
TEST(FromStringList, OneEmptyStringIsAnEmptySingleString) {
  NRegistryValue value;
  // Only the single form allows this; with the multi form forced, the same list is refused by the
  // cases above.
  ASSERT_TRUE(FromStringList({L""}, value, false));
  EXPECT_EQ(value, Value(REG_SZ, Chars(L"\0")));
  EXPECT_EQ(Strings(value), List{L""});
}

TEST(FromStringList, RoundTripsThroughToStringList) {
  // Backslashes, ampersands and asterisks in the strings must pass through unchanged.
  const List lists[] = {{L"one"}, {L"a", L"b"}, {L"PCI\\VEN_8086&DEV_1234", L"PCI\\VEN_8086", L"*PNP0A03"}};
  for (const List& list : lists) {
    NRegistryValue value;
    // Forcing the multi form makes even the one-string list a REG_MULTI_SZ.
    ASSERT_TRUE(FromStringList(list, value, true));
    EXPECT_EQ(Strings(value), list);
  }
}

// Malformed data whose last byte sits just before an inaccessible page: a read past the data
// faults and ends the test program.
TEST(ToStringList, NeverReadsPastMalformedData) {
  // A trailing odd byte is half a character and is dropped, so "ab\0c" plus one byte still gives
  // "ab" and "c". With no bytes at all, REG_SZ gives one empty string and REG_MULTI_SZ gives none.
  struct Case {
    const char* name;
    DWORD type;
    std::wstring chars;
    std::size_t oddBytes; // extra bytes of a half character at the end
    List expected;
  } cases[] = {
      {"multi, last unterminated", REG_MULTI_SZ, Chars(L"ab\0cd"), 0, {L"ab", L"cd"}},
      {"multi, no final zero", REG_MULTI_SZ, Chars(L"ab\0"), 0, {L"ab"}},
      {"multi, odd size", REG_MULTI_SZ, Chars(L"ab\0c"), 1, {L"ab", L"c"}},
      {"multi, one byte", REG_MULTI_SZ, L"", 1, {}},
      {"multi, no bytes", REG_MULTI_SZ, L"", 0, {}},
      {"sz, unterminated", REG_SZ, L"abc", 0, {L"abc"}},
      {"sz, odd size", REG_SZ, L"abc", 1, {L"abc"}},
      {"sz, no bytes", REG_SZ, L"", 0, {L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The appended character supplies the odd byte when oddBytes is 1; the guarded copy takes only
    // chars.size() * 2 + oddBytes bytes, so the rest never comes within reach.
    std::wstring bytes = c.chars + L'\x4141'; // the half character's byte is 0x41
    GuardedValue value(c.type, bytes.data(), c.chars.size() * 2 + c.oddBytes);
    EXPECT_EQ(Strings(value), c.expected);
  }
}

TEST(NextString, NeverReadsPastMalformedData) {
  const std::wstring chars = Chars(L"x\0yz");
  // The last string "yz" has no terminator and ends at the guard page, so NextString must stop by
  // the size.
  GuardedValue value(REG_MULTI_SZ, chars.data(), chars.size() * 2);
  const wchar_t* cursor = nullptr;
  std::size_t length = 0;
  ASSERT_NE(NextString(value, cursor, &length), nullptr);
  EXPECT_EQ(length, 1u);
  const wchar_t* last = NextString(value, cursor, &length);
  ASSERT_NE(last, nullptr);
  // The length, 2, is the only bound on this unterminated string, since no zero follows it.
  EXPECT_EQ(std::wstring(last, length), L"yz");
  EXPECT_EQ(NextString(value, cursor), nullptr);
  EXPECT_EQ(NextString(value, cursor), nullptr);
}
