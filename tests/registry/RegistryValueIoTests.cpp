/*
 * Exercises NRegistryKey's value reads and writes against values planted and read back through
 * RegistryOverride under HKEY_LOCAL_MACHINE at Path. Each ValueTest gets its own key from MakeKey.
 * Cases either set raw bytes with SetRaw and check what QueryString, GetString, QueryValue and
 * GetDword make of them, or call a setter and compare the stored type and bytes exactly with
 * ExpectStored. QueryValueSpy counts the key's query calls and can run a change before a numbered
 * call, which lets the re-read paths be driven deterministically.
 */
#include "ExactValues.h"
#include "KeyTest.h"
#include "RegistrySpies.h"

#include "tests/support/GuardedBytes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;
using TestSupport::RegistryOverride;

namespace RegistryTests {
namespace {

// The subkey that the key under test and every raw RegistryOverride read or write share.
const wchar_t Path[] = L"Values";

// The bytes of a wide text, as many as asked (the terminator is the last two bytes of size + 2).
std::vector<BYTE> TextBytes(const wchar_t* text, size_t size) {
  // Copies the text's storage byte for byte, so size must stay within 2 * (length + 1) of the
  // literal. L"abc" with 8 is three characters plus the terminator; with 6 the terminator is left
  // out; L"abc\0" with 10 includes both zeros.
  const auto* bytes = reinterpret_cast<const BYTE*>(text);
  return std::vector<BYTE>(bytes, bytes + size);
}

// The bytes are copied by Assign, so the returned value does not depend on the vector outliving
// it.
NRegistryValue Value(DWORD type, const std::vector<BYTE>& bytes) {
  NRegistryValue value;
  value.Assign(type, bytes.data(), static_cast<DWORD>(bytes.size()));
  return value;
}

class ValueTest : public KeyTest {
protected:
  NRegistryKey key = MakeKey(Path);

  // EXPECT_TRUE records a failure for a missing value but still returns the default-constructed
  // record, so ExpectStored then fails on type and bytes instead of crashing.
  static RegistryOverride::Value Stored(const wchar_t* name) {
    RegistryOverride::Value value;
    EXPECT_TRUE(RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, Path, name, value));
    return value;
  }
  static void ExpectStored(const wchar_t* name, DWORD type, const std::vector<BYTE>& bytes) {
    const RegistryOverride::Value stored = Stored(name);
    EXPECT_EQ(stored.type, type);
    EXPECT_EQ(stored.bytes, bytes);
  }
};

// String types (REG_SZ, REG_EXPAND_SZ, REG_LINK) read as text up to the first terminator or the
// end of the data, whichever comes first, with an odd trailing byte dropped. "three bytes" is 'a',
// 0, 'b': one whole character 'a' and half of 'b', so the result is "a". REG_EXPAND_SZ comes back
// unexpanded.
TEST_F(ValueTest, QueryStringReadsStringTypes) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
    std::wstring text;
  };
  // Nine bytes: "abc", its two-byte terminator and one stray byte past it.
  std::vector<BYTE> oddTail = TextBytes(L"abc", 8);
  oddTail.push_back('x');
  const Case cases[] = {
      {"terminated", REG_SZ, TextBytes(L"abc", 8), L"abc"},
      {"unterminated", REG_SZ, TextBytes(L"abc", 6), L"abc"},
      {"unterminated name", REG_SZ, TextBytes(L"Acme Corp", 18), L"Acme Corp"},
      {"terminator only", REG_SZ, TextBytes(L"", 2), L""},
      {"two terminators", REG_SZ, TextBytes(L"abc\0", 10), L"abc"},
      {"text after a terminator", REG_SZ, TextBytes(L"ab\0cd", 12), L"ab"},
      {"only terminators", REG_SZ, TextBytes(L"\0\0\0", 8), L""},
      {"no bytes", REG_SZ, {}, L""},
      {"one byte", REG_SZ, {'a'}, L""},
      {"three bytes", REG_SZ, TextBytes(L"ab", 3), L"a"},
      {"half a character after abc", REG_SZ, TextBytes(L"abcd", 7), L"abc"},
      {"half a character after the terminator", REG_SZ, oddTail, L"abc"},
      {"expandable, unexpanded", REG_EXPAND_SZ, TextBytes(L"%SystemRoot%\\x", 30), L"%SystemRoot%\\x"},
      {"expandable, unterminated", REG_EXPAND_SZ, TextBytes(L"%TEMP%", 12), L"%TEMP%"},
      {"link", REG_LINK, TextBytes(L"\\Registry\\Machine", 36), L"\\Registry\\Machine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Text", c.type, c.bytes);
    ExpectStored(L"Text", c.type, c.bytes); // no terminator was added on the way in
    // Pre-filled so the check shows the result replaces the string's contents rather than
    // appending to them.
    std::wstring text = L"old content";
    EXPECT_TRUE(key.QueryString(L"Text", text));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(key.GetString(L"Text"), c.text);
  }
}

// Multi-strings, numbers, binary and REG_NONE are refused even when their bytes would read as
// text. The output string is left as it was, and GetString falls back to an empty string.
TEST_F(ValueTest, QueryStringRefusesOtherTypesAndMissingValues) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
  };
  const Case cases[] = {
      {"multi-string", REG_MULTI_SZ, TextBytes(L"a\0b\0", 10)},
      {"number", REG_DWORD, {1, 0, 0, 0}},
      {"big-endian number", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}},
      {"binary", REG_BINARY, TextBytes(L"abc", 8)},
      {"none", REG_NONE, TextBytes(L"abc", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Other", c.type, c.bytes);
    std::wstring text = L"untouched";
    EXPECT_FALSE(key.QueryString(L"Other", text));
    EXPECT_EQ(text, L"untouched");
    EXPECT_EQ(key.GetString(L"Other"), L"");
  }
  std::wstring text = L"untouched";
  EXPECT_FALSE(key.QueryString(L"Missing", text));
  EXPECT_EQ(text, L"untouched");
  EXPECT_EQ(key.GetString(L"Missing"), L"");
}

// A text that fits the usual buffer is read in one call; a longer one is read again into a buffer
// of the size the first call told, and read once more when it grew meanwhile.
TEST_F(ValueTest, QueryStringWhenTheValueChangesBeforeTheRead) {
  // 400 characters make 802 bytes with the terminator, more than the usual first buffer, so every
  // case starts with a size-telling call and a re-read. Each change runs just before the second
  // call. When the read then fails, the text ends up empty rather than "old content", unlike a
  // value missing from the start.
  const std::wstring longText(400, L'a');
  struct Case {
    const char* what;
    std::function<void()> change;
    bool read;
    std::wstring text;
    int calls;
  };
  const Case cases[] = {
      {"removed", [] { RegistryOverride::DeleteValue(HKEY_LOCAL_MACHINE, Path, L"Text"); }, false, L"", 2},
      {"grown",
       [] { RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Path, L"Text", std::wstring(600, 'g')); }, true,
       std::wstring(600, 'g'), 3},
      {"shrunk", [] { RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Path, L"Text", L"x"); }, true, L"x", 2},
      {"no longer text", [] { RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, Path, L"Text", 7); }, false, L"",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Path, L"Text", longText);
    QueryValueSpy spy;
    // The hook gets the number of the query call about to run, counted from 1.
    spy.before = [&](int call) {
      if (call == 2)
        c.change();
    };
    std::wstring text = L"old content";
    EXPECT_EQ(key.QueryString(L"Text", text), c.read);
    EXPECT_EQ(spy.calls, c.calls);
    EXPECT_EQ(text, c.text);
  }

  // Five characters plus terminator fit the first buffer, so no second call is made.
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Path, L"Text", L"short");
  QueryValueSpy spy;
  std::wstring text;
  EXPECT_TRUE(key.QueryString(L"Text", text));
  EXPECT_EQ(text, L"short");
  EXPECT_EQ(spy.calls, 1);
}

// QueryValue takes any type, including an unregistered number, and replaces the previous contents
// entirely. GetDword reads the first four bytes little-endian, big-endian only for
// REG_DWORD_BIG_ENDIAN, and gives 0xFFFFFFFF for fewer than four. The multi-string's first bytes
// 'a', 0, 0, 0 give 0x61, and {9, 8, 7, 6, 5} gives 0x06070809.
TEST_F(ValueTest, QueryValueReadsAnyType) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
    DWORD number; // GetDword
  };
  const Case cases[] = {
      {"number 1", REG_DWORD, {1, 0, 0, 0}, 1},
      {"big-endian 00 00 00 01", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, 1},
      {"big-endian 12 34 56 78", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
      {"short number", REG_DWORD, {1, 2}, 0xFFFFFFFF},
      {"empty binary", REG_BINARY, {}, 0xFFFFFFFF},
      {"multi-string", REG_MULTI_SZ, TextBytes(L"a\0b\0", 10), 0x00000061},
      {"own type", 0x4321, {9, 8, 7, 6, 5}, 0x06070809},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Any", c.type, c.bytes);
    // Starts as an 8-byte REG_SZ so that any leftover type or byte would break the equality below.
    NRegistryValue value = Value(REG_SZ, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(key.QueryValue(L"Any", value));
    EXPECT_TRUE(value == Value(c.type, c.bytes));
    EXPECT_EQ(value.GetDword(), c.number);
  }

  // A missing value leaves the passed value exactly as it was.
  NRegistryValue untouched = Value(REG_BINARY, {5});
  EXPECT_FALSE(key.QueryValue(L"Missing", untouched));
  EXPECT_TRUE(untouched == Value(REG_BINARY, {5}));
}

TEST_F(ValueTest, QueryValueWhenTheValueChangesBeforeTheRead) {
  // 600 bytes need the second call; shrinking the value to two bytes before it must leave only
  // those two bytes, not a 600-byte buffer.
  const std::vector<BYTE> large(600, 3);
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Data", REG_BINARY, large);
  QueryValueSpy spy;
  spy.before = [](int call) {
    if (call == 2)
      RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Data", REG_BINARY, {7, 8});
  };
  NRegistryValue value;
  ASSERT_TRUE(key.QueryValue(L"Data", value));
  EXPECT_TRUE(value == Value(REG_BINARY, {7, 8})); // only the bytes read
  EXPECT_EQ(spy.calls, 2);

  // Grown once: read again with the new size.
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Data", REG_BINARY, large);
  // The spy lives through the whole test, so its count is reset before each scenario.
  spy.calls = 0;
  spy.before = [](int call) {
    if (call == 2)
      RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Data", REG_BINARY, std::vector<BYTE>(800, 1));
  };
  ASSERT_TRUE(key.QueryValue(L"Data", value));
  EXPECT_TRUE(value == Value(REG_BINARY, std::vector<BYTE>(800, 1)));
  EXPECT_EQ(spy.calls, 3);

  // Growing at every read: given up after a few, with the value cleared.
  spy.calls = 0;
  // Runs before every call, the first included, so each call sees a value 1000 bytes larger than
  // the size the previous call reported (1000, 2000, 3000, ...).
  spy.before = [](int call) {
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Data", REG_BINARY,
                             std::vector<BYTE>(static_cast<size_t>(1000 * call), 1));
  };
  EXPECT_FALSE(key.QueryValue(L"Data", value));
  EXPECT_EQ(value.Type(), 0u);
  EXPECT_EQ(value.Data(), nullptr);
  EXPECT_EQ(value.Size(), 0u);
  EXPECT_EQ(key.LastError(), ERROR_MORE_DATA);

  // A value that fits the usual buffer takes one call.
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Path, L"Data", REG_BINARY, {1, 2, 3});
  spy.calls = 0;
  // Without a hook nothing changes between calls.
  spy.before = nullptr;
  ASSERT_TRUE(key.QueryValue(L"Data", value));
  EXPECT_TRUE(value == Value(REG_BINARY, {1, 2, 3}));
  EXPECT_EQ(spy.calls, 1);
}

// SetString stores the terminator: "abc" is 8 bytes and "" is 2. A null string stores zero bytes
// of REG_SZ, which QueryString still accepts. SetDword stores its four bytes little-endian.
TEST_F(ValueTest, SettersWriteExactBytes) {
  EXPECT_TRUE(key.SetString(L"Text", L"abc"));
  ExpectStored(L"Text", REG_SZ, TextBytes(L"abc", 8));
  EXPECT_TRUE(key.SetString(L"Blank", L""));
  ExpectStored(L"Blank", REG_SZ, TextBytes(L"", 2));
  EXPECT_TRUE(key.SetString(L"Null", nullptr));
  ExpectStored(L"Null", REG_SZ, {});
  std::wstring text = L"old content";
  EXPECT_TRUE(key.QueryString(L"Null", text)); // the 0-byte string reads as empty text
  EXPECT_EQ(text, L"");

  const BYTE bytes[] = {0, 1, 2, 0xFF, 4};
  EXPECT_TRUE(key.SetBinary(L"Binary", bytes, 5));
  ExpectStored(L"Binary", REG_BINARY, {0, 1, 2, 0xFF, 4});
  EXPECT_TRUE(key.SetBinary(L"NoBytes", nullptr, 0));
  ExpectStored(L"NoBytes", REG_BINARY, {});

  EXPECT_TRUE(key.SetDword(L"Number", 0x12345678));
  ExpectStored(L"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12});

  NRegistryValue big;
  // SetDword with true writes the bytes most significant first but labels them REG_DWORD, so
  // SetType relabels them as REG_DWORD_BIG_ENDIAN. Only then does reading back through GetDword
  // give 0x12345678.
  big.SetDword(0x12345678, true);
  big.SetType(REG_DWORD_BIG_ENDIAN);
  EXPECT_TRUE(key.SetValue(L"Big", big));
  ExpectStored(L"Big", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78});
  NRegistryValue read;
  ASSERT_TRUE(key.QueryValue(L"Big", read));
  EXPECT_EQ(read.GetDword(), 0x12345678u);

  const NRegistryValue multi = Value(REG_MULTI_SZ, TextBytes(L"a\0b\0", 10));
  EXPECT_TRUE(key.SetValue(L"Multi", multi));
  ExpectStored(L"Multi", REG_MULTI_SZ, TextBytes(L"a\0b\0", 10));
}

// Whatever follows a value's bytes in memory: zeros (which the system would take for a terminator
// left out of a string) or an inaccessible page (which it would fault on when it looks).
TEST_F(ValueTest, SetValueWritesExactlyTheValuesBytes) {
  for (const ExactValue& exact : ExactValues()) {
    SCOPED_TRACE(testing::PrintToString(exact.name));
    const std::size_t size = exact.bytes.size();
    auto padded = std::make_unique<BYTE[]>(size + 4); // zero-filled
    std::copy(exact.bytes.begin(), exact.bytes.end(), padded.get());
    NRegistryValue value;
    // Attach adopts the buffer, so ownership is released from the unique_ptr. Size excludes the
    // four trailing zeros, and none of them may reach the store.
    value.Attach(exact.type, padded.release(), static_cast<DWORD>(size));
    EXPECT_TRUE(key.SetValue(exact.name.c_str(), value));
    ExpectStored(exact.name.c_str(), exact.type, exact.bytes);

    const TestSupport::GuardedValue guarded(exact.type, exact.bytes.data(), size);
    EXPECT_TRUE(key.SetValue(L"guarded", guarded));
    ExpectStored(L"guarded", exact.type, exact.bytes);
  }
}

// A null name and an empty name both address the key's default value, read back here with
// ExpectStored(nullptr). The count of one shows that every write went to that single value, and
// deleting it leaves the key with none.
TEST_F(ValueTest, NullAndEmptyNamesAddressTheDefaultValue) {
  for (const wchar_t* name : {static_cast<const wchar_t*>(nullptr), L""}) {
    SCOPED_TRACE(name ? "empty name" : "null name");
    EXPECT_TRUE(key.SetValue(name, Value(REG_BINARY, {1, 2})));
    ExpectStored(nullptr, REG_BINARY, {1, 2});
    EXPECT_TRUE(key.SetString(name, L"default"));
    ExpectStored(nullptr, REG_SZ, TextBytes(L"default", 16));
    EXPECT_EQ(key.GetString(name), L"default");
    std::wstring text;
    EXPECT_TRUE(key.QueryString(name, text));
    EXPECT_EQ(text, L"default");
    EXPECT_TRUE(key.SetDword(name, 3));
    NRegistryValue value;
    EXPECT_TRUE(key.QueryValue(name, value));
    EXPECT_EQ(value.GetDword(), 3u);
    // The narrow literal supplies one byte, 'z'.
    EXPECT_TRUE(key.SetBinary(name, "z", 1));
    ExpectStored(nullptr, REG_BINARY, {'z'});
    EXPECT_EQ(key.ValueCount(), 1u);
    EXPECT_TRUE(key.DeleteValue(name));
    EXPECT_EQ(key.ValueCount(), 0u);
  }
}

// A second delete fails because the value is already gone.
TEST_F(ValueTest, DeleteValue) {
  RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, Path, L"Gone", 1);
  EXPECT_TRUE(key.DeleteValue(L"Gone"));
  RegistryOverride::Value stored;
  EXPECT_FALSE(RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, Path, L"Gone", stored));
  EXPECT_FALSE(key.DeleteValue(L"Gone"));
}

// Every write, on a key it cannot write to.
void ExpectWritesFail(NRegistryKey& key) {
  EXPECT_FALSE(key.SetValue(L"Kept", Value(REG_BINARY, {1})));
  EXPECT_FALSE(key.SetString(L"Kept", L"new"));
  EXPECT_FALSE(key.SetBinary(L"Kept", "n", 1));
  EXPECT_FALSE(key.SetDword(L"Kept", 2));
  EXPECT_FALSE(key.DeleteValue(L"Kept"));
}

// A key opened with KEY_READ still reads but refuses every write. A default-constructed key
// refuses everything, and its reads leave their outputs untouched. The final check shows that
// neither key changed the stored string.
TEST_F(ValueTest, ReadOnlyAndMissingKeysRefuseEverything) {
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Path, L"Kept", L"old");
  NRegistryKey readOnly(HKEY_LOCAL_MACHINE, Path, KEY_READ);
  ASSERT_TRUE(readOnly.IsOpen());
  ExpectWritesFail(readOnly);
  EXPECT_EQ(readOnly.GetString(L"Kept"), L"old");

  NRegistryKey none;
  ExpectWritesFail(none);
  std::wstring text = L"untouched";
  EXPECT_FALSE(none.QueryString(L"Kept", text));
  EXPECT_EQ(text, L"untouched");
  EXPECT_EQ(none.GetString(L"Kept"), L"");
  NRegistryValue value = Value(REG_BINARY, {5});
  EXPECT_FALSE(none.QueryValue(L"Kept", value));
  EXPECT_TRUE(value == Value(REG_BINARY, {5}));
  ExpectStored(L"Kept", REG_SZ, TextBytes(L"old", 8));
}

} // namespace
} // namespace RegistryTests
