/*
 * Tests three copy-out helpers that share one pattern. Given a null or too small buffer, each
 * returns TooSmall, writes nothing and reports the required size in bytes. Given enough room, each
 * copies exactly that many bytes and returns S_OK. CopyTextOut counts the terminator, CopyBytesOut
 * copies raw bytes, and WriteStringList writes a list in the double-zero-terminated multi-string
 * form.
 */
#include "native/text/CallerBuffer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

using namespace Tavrin::Native;

namespace {
// The failure that every helper here returns when the buffer is missing or short.
const HRESULT TooSmall = static_cast<HRESULT>(0x8007007A);
} // namespace

TEST(CopyTextOut, AsksForTheSizeThenCopies) {
  DWORD required = 0;
  EXPECT_EQ(CopyTextOut(L"abc", nullptr, 0, &required), TooSmall);
  // Sizes are in bytes: three characters plus a terminator are four wchar_t, which is 8 bytes.
  EXPECT_EQ(required, 8u);

  wchar_t buffer[8];
  std::wmemset(buffer, L'#', 8);
  required = 0;
  EXPECT_EQ(CopyTextOut(L"abc", buffer, 7, &required), TooSmall); // one byte short
  EXPECT_EQ(required, 8u);
  EXPECT_EQ(buffer[0], L'#'); // nothing copied

  EXPECT_EQ(CopyTextOut(L"abc", buffer, 8, nullptr), S_OK);
  EXPECT_STREQ(buffer, L"abc");
  EXPECT_EQ(buffer[4], L'#'); // no byte beyond the terminator
}

TEST(CopyTextOut, NullAndEmptyTexts) {
  DWORD required = 99;
  wchar_t buffer[2] = {L'#', L'#'};
  // A null text needs no bytes and leaves the buffer untouched, while an empty text still needs
  // its 2-byte terminator.
  EXPECT_EQ(CopyTextOut(nullptr, buffer, sizeof(buffer), &required), S_OK);
  EXPECT_EQ(required, 0u);
  EXPECT_EQ(buffer[0], L'#');
  EXPECT_EQ(CopyTextOut(L"", buffer, sizeof(buffer), &required), S_OK);
  EXPECT_EQ(required, 2u);
  EXPECT_EQ(buffer[0], L'\0');
}

TEST(CopyBytesOut, FollowsTheCallerBufferPattern) {
  const unsigned char source[5] = {1, 2, 3, 4, 5};
  unsigned char buffer[6] = {9, 9, 9, 9, 9, 9};
  DWORD required = 0;
  // A null buffer counts as too small even when the stated size is 100 bytes.
  EXPECT_EQ(CopyBytesOut(source, 5, nullptr, 100, &required), TooSmall);
  EXPECT_EQ(required, 5u);
  EXPECT_EQ(CopyBytesOut(source, 5, buffer, 4, &required), TooSmall);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_EQ(CopyBytesOut(source, 5, buffer, 6, &required), S_OK);
  EXPECT_EQ(0, std::memcmp(buffer, source, 5));
  EXPECT_EQ(buffer[5], 9);
  // A null source counts as zero bytes, whatever length is given.
  EXPECT_EQ(CopyBytesOut(nullptr, 5, buffer, 6, &required), S_OK); // nothing to copy
  EXPECT_EQ(required, 0u);
}

TEST(WriteStringList, WritesTheMultiStringFormInBytes) {
  struct Case {
    std::vector<std::wstring> list;
    std::wstring form;
  } cases[] = {
      {{}, std::wstring(1, L'\0')},
      {{L"a"}, std::wstring(L"a\0\0", 3)},
      {{L"ab", L"c"}, std::wstring(L"ab\0c\0\0", 6)},
  };
  for (const Case& c : cases) {
    // Two bytes per character: for example {"ab", "c"} is six characters including zeros, which is
    // 12 bytes.
    const DWORD bytes = static_cast<DWORD>(c.form.size() * 2);
    DWORD required = 0;
    EXPECT_EQ(WriteStringList(c.list, nullptr, 0, &required), TooSmall);
    EXPECT_EQ(required, bytes);
    std::vector<unsigned char> buffer(bytes + 2, 0xEE);
    // One byte short still fails, and the 0xEE sentinels show that nothing was written, neither at
    // the start nor past the end.
    EXPECT_EQ(WriteStringList(c.list, buffer.data(), bytes - 1, nullptr), TooSmall);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_EQ(WriteStringList(c.list, buffer.data(), bytes, &required), S_OK);
    EXPECT_EQ(0, std::memcmp(buffer.data(), c.form.data(), bytes));
    EXPECT_EQ(buffer[bytes], 0xEE);
  }
}
