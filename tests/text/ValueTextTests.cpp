/*
 * Tests the text forms of registry values and the escape rules that go with them. ToText renders
 * binary and resource types as braced hex bytes, DWORDs as eight hex digits, string types as their
 * text and multi-strings as a comma-separated list. Its quoted form wraps strings with QuoteText's
 * escapes. UnescapeChar reads one character or escape and moves the caller's position, and
 * AppendUnescaped applies it across a zero-terminated text. The final test checks over random
 * texts that quoting and unescaping undo each other.
 */
#include "native/registry/NRegistryValue.h"
#include "native/text/ValueText.h"

#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <random>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::GuardedBytes;
using TestSupport::GuardedValue;

namespace {

// Keeps embedded zeros by taking N - 1 characters, dropping only the literal's own terminator.
template <std::size_t N> std::wstring Chars(const wchar_t (&text)[N]) { return std::wstring(text, N - 1); }

NRegistryValue Bytes(DWORD type, std::vector<unsigned char> bytes) {
  NRegistryValue value;
  value.Assign(type, bytes.data(), static_cast<DWORD>(bytes.size()));
  return value;
}

NRegistryValue Text(DWORD type, const std::wstring& chars) {
  NRegistryValue value;
  value.Assign(type, reinterpret_cast<const BYTE*>(chars.data()), static_cast<DWORD>(chars.size() * 2));
  return value;
}

// A value that has a type but no data, for the checks of empty values.
NRegistryValue Empty(DWORD type) {
  NRegistryValue value;
  value.SetType(type);
  return value;
}

// out starts with other content, yet the expected results hold only the quoted text, so
// QuoteText's result does not keep what out held.
std::wstring Quoted(const wchar_t* text) {
  std::wstring out = L"old content";
  return QuoteText(out, text);
}

std::wstring Unescaped(const std::wstring& text) {
  std::wstring out;
  return AppendUnescaped(out, text.c_str());
}

} // namespace

// Binary types print each byte as two uppercase hex digits. REG_DWORD reads its bytes
// little-endian, so EF CD AB 89 prints 89ABCDEF, while REG_DWORD_BIG_ENDIAN prints 89 AB CD EF in
// that order. REG_SZ stops at its first zero. Empty values, REG_NONE, type 11 and unknown types
// give empty text in both forms.
TEST(ToText, ByType) {
  struct Case {
    const char* name;
    NRegistryValue value;
    const wchar_t* plain;
    const wchar_t* quoted;
  } cases[] = {
      {"binary", Bytes(REG_BINARY, {1, 2, 0xAB}), L"{01,02,AB}", L"{01,02,AB}"},
      {"binary, one byte", Bytes(REG_BINARY, {0x0F}), L"{0F}", L"{0F}"},
      {"resource list", Bytes(REG_RESOURCE_LIST, {0xFF, 0}), L"{FF,00}", L"{FF,00}"},
      {"full resource descriptor", Bytes(REG_FULL_RESOURCE_DESCRIPTOR, {0x10}), L"{10}", L"{10}"},
      {"requirements list", Bytes(REG_RESOURCE_REQUIREMENTS_LIST, {0xC3}), L"{C3}", L"{C3}"},
      {"dword", Bytes(REG_DWORD, {0xFF, 0, 0, 0}), L"000000FF", L"000000FF"},
      {"dword, all digits", Bytes(REG_DWORD, {0xEF, 0xCD, 0xAB, 0x89}), L"89ABCDEF", L"89ABCDEF"},
      {"dword, big endian", Bytes(REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}), L"00000001", L"00000001"},
      {"dword, big endian, all digits", Bytes(REG_DWORD_BIG_ENDIAN, {0x89, 0xAB, 0xCD, 0xEF}), L"89ABCDEF",
       L"89ABCDEF"},
      {"sz", Text(REG_SZ, Chars(L"a \"b\"\0")), L"a \"b\"", L"\"a \\\"b\\\"\""},
      {"sz, up to the terminator", Text(REG_SZ, Chars(L"ab\0cd\0")), L"ab", L"\"ab\""},
      {"expand sz", Text(REG_EXPAND_SZ, Chars(L"%TEMP%\\x\0")), L"%TEMP%\\x", L"\"%TEMP%\\\\x\""},
      {"link", Text(REG_LINK, Chars(L"\\R\0")), L"\\R", L"\"\\\\R\""},
      {"multi", Text(REG_MULTI_SZ, Chars(L"a\0b\0\0")), L"a, b", L"{\"a\", \"b\"}"},
      {"multi, one", Text(REG_MULTI_SZ, Chars(L"a\tb\0\0")), L"a\tb", L"{\"a\\tb\"}"},
      {"multi, no strings", Text(REG_MULTI_SZ, Chars(L"\0")), L"", L"{}"},
      {"empty sz", Empty(REG_SZ), L"", L""},
      {"empty binary", Bytes(REG_BINARY, {}), L"", L""},
      {"empty dword", Bytes(REG_DWORD, {}), L"", L""},
      {"empty multi", Text(REG_MULTI_SZ, L""), L"", L""},
      {"none", Bytes(REG_NONE, {1, 2}), L"", L""},
      {"qword", Bytes(11, {1, 2, 3, 4, 5, 6, 7, 8}), L"", L""},
      {"unknown type", Bytes(0x1234, {1}), L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToText(c.value, false), c.plain);
    // Quoting only changes string types: a multi-string becomes braces around each quoted string,
    // and one holding just a zero gives {}, but one with no bytes gives empty text.
    EXPECT_EQ(ToText(c.value, true), c.quoted);
  }
}

// Malformed values whose last byte sits just before an inaccessible page.
TEST(ToText, NeverReadsPastMalformedData) {
  // An odd size drops the half character, so 5 bytes of "abc" give "ab" and 1 byte gives an empty
  // string. A DWORD of three bytes is too short and gives empty text, while binary prints all
  // three bytes. A REG_SZ with no bytes gives empty text, not "".
  const std::wstring unterminated = L"abc";
  const std::wstring multi = Chars(L"a\0bc");
  const unsigned char shortDword[3] = {1, 2, 3};
  struct Case {
    const char* name;
    DWORD type;
    const void* data;
    std::size_t size;
    const wchar_t* plain;
    const wchar_t* quoted;
  } cases[] = {
      {"sz without terminator", REG_SZ, unterminated.data(), 6, L"abc", L"\"abc\""},
      {"sz of an odd size", REG_SZ, unterminated.data(), 5, L"ab", L"\"ab\""},
      {"sz of one byte", REG_SZ, unterminated.data(), 1, L"", L"\"\""},
      {"multi, last string unterminated", REG_MULTI_SZ, multi.data(), 8, L"a, bc", L"{\"a\", \"bc\"}"},
      {"multi of an odd size", REG_MULTI_SZ, multi.data(), 7, L"a, b", L"{\"a\", \"b\"}"},
      {"dword of three bytes", REG_DWORD, shortDword, 3, L"", L""},
      {"big-endian dword of three bytes", REG_DWORD_BIG_ENDIAN, shortDword, 3, L"", L""},
      {"binary of three bytes", REG_BINARY, shortDword, 3, L"{01,02,03}", L"{01,02,03}"},
      {"no bytes", REG_SZ, unterminated.data(), 0, L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedValue value(c.type, c.data, c.size);
    EXPECT_EQ(ToText(value, false), c.plain);
    EXPECT_EQ(ToText(value, true), c.quoted);
  }
}

// Only the seven named control escapes, the double quote and the backslash are escaped; other
// control and non-ASCII characters pass through.
TEST(QuoteText, EscapesControlCharactersQuotesAndBackslashes) {
  struct Case {
    const wchar_t* text;
    const wchar_t* quoted;
  } cases[] = {
      {L"", L"\"\""},
      {L"plain text", L"\"plain text\""},
      {L"tab\there \"quoted\"", L"\"tab\\there \\\"quoted\\\"\""},
      {L"\a\b\t\n\v\f\r", L"\"\\a\\b\\t\\n\\v\\f\\r\""},
      {L"C:\\dir\\", L"\"C:\\\\dir\\\\\""},
      {L"it's", L"\"it's\""},                 // the single quote is not escaped
      {L"\x01\x1F\x7F", L"\"\x01\x1F\x7F\""}, // other control characters as they are
      {L"\x4E2D\xFFFF", L"\"\x4E2D\xFFFF\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Quoted(c.text), c.quoted) << testing::PrintToString(std::wstring(c.text));
  // A null text quotes as an empty one.
  EXPECT_EQ(Quoted(nullptr), L"\"\"");
}

// consumed is how far the position moved. A hex escape takes every following hex digit, keeps the
// low 16 bits and gives 0xFFFF past 32 bits; with no digits it gives 0 after two characters. An
// octal escape takes at most three digits, so \777 gives 0x1FF. An unknown letter stands for
// itself.
TEST(UnescapeChar, EachFormAndWhereReadingGoesOn) {
  struct Case {
    const wchar_t* text;
    wchar_t expected;
    std::size_t consumed;
  } cases[] = {
      {L"A", L'A', 1},
      {L"\\x41", L'A', 4},
      {L"\\x41g", L'A', 4},
      {L"\\x4a", 0x4A, 4},
      {L"\\x10041", L'A', 7},         // cut to 16 bits
      {L"\\xFFFFFFFFF1", 0xFFFF, 12}, // beyond 32 bits: the largest number
      {L"\\x", 0, 2},                 // no digits
      {L"\\xg", 0, 2},
      {L"\\x 41", 0, 2}, // digits only, no blanks before them
      {L"\\101", L'A', 4},
      {L"\\1011", L'A', 4}, // at most three digits
      {L"\\7", 7, 2},
      {L"\\18", 1, 3}, // an 8 ends the number but is taken
      {L"\\9", 0, 2},
      {L"\\777", 0x1FF, 4},
      {L"\\a", 7, 2},
      {L"\\b", 8, 2},
      {L"\\f", 12, 2},
      {L"\\n", 10, 2},
      {L"\\r", 13, 2},
      {L"\\t", 9, 2},
      {L"\\v", 11, 2},
      {L"\\\"", L'"', 2},
      {L"\\'", L'\'', 2},
      {L"\\\\", L'\\', 2},
      {L"\\q", L'q', 2},
      {L"\\", L'\\', 1}, // a backslash at the end stands for itself
  };
  for (const Case& c : cases) {
    const std::wstring text = c.text;
    const wchar_t* position = text.c_str();
    // The end pointer bounds the read, so a lone final backslash yields itself without reading
    // further.
    EXPECT_EQ(UnescapeChar(position, text.c_str() + text.size()), c.expected) << testing::PrintToString(text);
    EXPECT_EQ(static_cast<std::size_t>(position - text.c_str()), c.consumed) << testing::PrintToString(text);
  }
}

TEST(AppendUnescaped, AppendsToWhatIsThere) {
  std::wstring out = L"start:";
  AppendUnescaped(out, L"");
  EXPECT_EQ(out, L"start:");
  AppendUnescaped(out, nullptr);
  EXPECT_EQ(out, L"start:");
  AppendUnescaped(out, L"plain");
  EXPECT_EQ(out, L"start:plain");
  AppendUnescaped(out, L"|\\t\\x41\\101\\9|");
  // \9 is not octal, so it gives a zero character after taking the 9, and the output keeps that
  // embedded zero.
  EXPECT_EQ(out, std::wstring(L"start:plain|\tAA") + L'\0' + L"|");
  EXPECT_EQ(Unescaped(L"a\\"), L"a\\");
}

TEST(ValueText, OutputMayBeTheInput) {
  std::wstring text = L"a\\tb";
  // The text is its own input, and the result shows that the whole original was read even though
  // the output grew during the call.
  AppendUnescaped(text, text.c_str());
  EXPECT_EQ(text, L"a\\tba\tb");
  text = L"x\"y";
  // The input is also the output, and the result is the quoted original, so the input is fully
  // read before the output is replaced.
  QuoteText(text, text.c_str());
  EXPECT_EQ(text, L"\"x\\\"y\"");
}

// Each text ends in its terminator on the last characters before an inaccessible page: reading on
// after the terminator faults.
TEST(AppendUnescaped, StopsAtTheTerminator) {
  // \x with no digits gives a zero character, and \12 reads two octal digits, stopping at the
  // terminator.
  struct Case {
    const wchar_t* text;
    std::wstring expected;
  } cases[] = {
      {L"abc\\", L"abc\\"}, {L"\\", L"\\"},     {L"\\x41", L"A"}, {L"\\x", std::wstring(1, L'\0')},
      {L"\\1", L"\x01"},    {L"\\12", L"\x0A"},
  };
  for (const Case& c : cases) {
    const std::wstring text = c.text;
    // The copy includes the terminator, so the terminator is the last character before the
    // inaccessible page.
    GuardedBytes guarded(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    std::wstring out;
    AppendUnescaped(out, reinterpret_cast<const wchar_t*>(guarded.Data()));
    EXPECT_EQ(out, c.expected) << testing::PrintToString(text);
  }
}

// Quoting and then unescaping gives back the text inside its quotes, for texts holding every
// escaped character, backslashes before digits and letters that select escapes, and any other
// character.
TEST(QuoteText, UnescapingAQuotedTextGivesItBack) {
  // The pool holds every escaped character, digits and escape letters that could merge with a
  // backslash before them, and lone surrogates and 0xFFFF.
  const wchar_t pool[] = L"\a\b\t\n\v\f\r\"\\'x0123456789abfnrtvAZ \x01\x1F\x7F\x80\x4E2D\xD800\xDFFF\xFFFF";
  const std::size_t poolSize = sizeof(pool) / sizeof(pool[0]) - 1;
  // A fixed seed makes every run test the same 500 texts.
  std::mt19937 random(20240613);
  std::uniform_int_distribution<std::size_t> pick(0, poolSize - 1);
  std::uniform_int_distribution<unsigned> any(1, 0xFFFF);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  for (int round = 0; round < 500; ++round) {
    std::wstring text;
    for (std::size_t n = length(random); n > 0; --n)
      text += (n % 4 == 0) ? static_cast<wchar_t>(any(random)) : pool[pick(random)];
    std::wstring quoted;
    QuoteText(quoted, text.c_str());
    // Unescaping keeps the surrounding quotes, so the expected text adds them around the original.
    ASSERT_EQ(Unescaped(quoted), L"\"" + text + L"\"") << testing::PrintToString(text);
  }
}
