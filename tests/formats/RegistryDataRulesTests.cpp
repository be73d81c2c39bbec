/*
 * Tests how registry values become an install date text and an estimated size in bytes. Helpers
 * turn a wide text into the registry's stored UTF-16 little-endian bytes and pass every buffer to
 * the parser through GuardedBytes. Each result that is present also runs through the shared
 * invariant checks, so every row checks the general rules as well as its exact answer. The tables
 * cover the YYYYMMDD text of dates, the value types and byte shapes accepted, and the DWORD form
 * of sizes.
 */
#include "native/formats/RegistryDataRules.h"
#include "tests/formats/FormatsInvariants.h"
#include "tests/formats/FormatsTestTypes.h"
#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using namespace TestSupport;

namespace {

// A text as the registry stores it: UTF-16 little endian, with its terminator.
Bytes Stored(const std::wstring& text, bool terminated = true) {
  Bytes bytes;
  // Each wide character becomes two bytes, low byte first; for example, L'2' (0x32) gives 0x32
  // 0x00.
  for (wchar_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  // The terminator is two zero bytes, one UTF-16 NUL. Passing false gives a value stored without
  // one.
  if (terminated)
    bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// A date returned must also pass IsoDateProblems, so every row checks the shared rules as well as
// its expected text.
Text DateOf(std::uint32_t type, const Bytes& bytes) {
  const GuardedBytes guarded(bytes.data(), bytes.size());
  Text date = InstallDateText(type, guarded.Data(), guarded.Size());
  if (date) {
    EXPECT_EQ(IsoDateProblems(*date), "");
  }
  return date;
}

// Same pattern for sizes: any size returned must also be a 32-bit count of kilobytes.
std::optional<std::uint64_t> SizeOf(std::uint32_t type, const Bytes& bytes) {
  const GuardedBytes guarded(bytes.data(), bytes.size());
  const std::optional<std::uint64_t> size = EstimatedSizeBytes(type, guarded.Data(), guarded.Size());
  if (size) {
    EXPECT_EQ(SizeProblems(*size), "");
  }
  return size;
}

} // namespace

TEST(InstallDate, EightDigitsOfARealDayInAPlausibleYear) {
  const struct {
    const wchar_t* stored;
    Text read;
  } table[] = {
      {L"20131030", "2013-10-30"},
      {L"19991231", "1999-12-31"},
      {L"20240229", "2024-02-29"},
      {L"20000229", "2000-02-29"},
      {L"19800101", "1980-01-01"},
      {L"20991231", "2099-12-31"},
      {L"20230229", Unavailable}, // not a leap year
      {L"21000229", Unavailable}, // a hundredth year, not a four-hundredth
      {L"20130230", Unavailable},
      {L"20130431", Unavailable},
      {L"20131300", Unavailable},
      {L"20130010", Unavailable},
      {L"20131000", Unavailable},
      {L"19791231", Unavailable}, // before the PC
      {L"19700101", Unavailable}, // a zero time
      {L"21000101", Unavailable},
      {L"2013-30-10", Unavailable},
      {L"2013-10-30", Unavailable},
      {L"30.10.2013", Unavailable},
      {L"10/30/2013", Unavailable},
      {L"0", Unavailable},
      {L"", Unavailable},
      {L"yesterday", Unavailable},
      {L"20131030 ", Unavailable},
      {L" 20131030", Unavailable},
      {L"201310300", Unavailable},
      {L"2013103", Unavailable},
      {L"2013103O", Unavailable},
      {L"\xFF10\xFF11\xFF12\xFF13\xFF11\xFF10\xFF13\xFF10", Unavailable}, // full-width digits
      {L"+2013103", Unavailable},
  };
  // Each row is checked twice, once on the wide text and once on its stored bytes typed REG_SZ, so
  // the two entry points must agree.
  for (const auto& row : table) {
    EXPECT_EQ(InstallDateText(std::wstring(row.stored)), row.read) << row.stored;
    EXPECT_EQ(DateOf(RegistryTypeSz, Stored(row.stored)), row.read) << row.stored;
  }
}

// The value as RegQueryValueExW gives it: a text type, with or without its terminator; the date
// ends at the first NUL.
TEST(InstallDate, TheValuesTypeAndBytes) {
  EXPECT_EQ(DateOf(RegistryTypeSz, Stored(L"20131030", false)), "2013-10-30");
  EXPECT_EQ(DateOf(RegistryTypeExpandSz, Stored(L"20131030")), "2013-10-30");
  // The date ends at the first NUL, so bytes after it are ignored. In the next case a NUL inside
  // the digits leaves only four of them.
  EXPECT_EQ(DateOf(RegistryTypeSz, Stored(std::wstring(L"20131030\0garbage", 16))), "2013-10-30");
  EXPECT_EQ(DateOf(RegistryTypeSz, Stored(std::wstring(L"2013\0"
                                                       L"1030",
                                                       9))),
            Unavailable);
  Bytes odd = Stored(L"20131030", false);
  odd.push_back(0x31); // half a character
  EXPECT_EQ(DateOf(RegistryTypeSz, odd), "2013-10-30");
  EXPECT_EQ(DateOf(RegistryTypeSz, {}), Unavailable);
  EXPECT_EQ(DateOf(RegistryTypeSz, {0x32}), Unavailable);
  // A text far longer than eight digits gives no date, however long it is.
  EXPECT_EQ(DateOf(RegistryTypeSz, Stored(std::wstring(100000, L'2'))), Unavailable);
  // A number is no date text, even one that reads like a date.
  EXPECT_EQ(DateOf(RegistryTypeDword, {0x16, 0x2F, 0x33, 0x01}), Unavailable); // 20131606
  EXPECT_EQ(DateOf(3, Stored(L"20131030")), Unavailable);                      // REG_BINARY
  EXPECT_EQ(DateOf(7, Stored(L"20131030")), Unavailable);                      // REG_MULTI_SZ
  // A null pointer with a nonzero size gives no date.
  EXPECT_EQ(InstallDateText(RegistryTypeSz, nullptr, 18), Unavailable);
}

// Kilobytes of a REG_DWORD, as bytes; every other shape is unavailable.
TEST(EstimatedSize, KilobytesOfADwordAsBytes) {
  // 00 10 00 00 read little endian is 4096 kilobytes, so 4096 * 1024 bytes.
  EXPECT_EQ(SizeOf(RegistryTypeDword, {0x00, 0x10, 0x00, 0x00}), 4096u * 1024u);
  EXPECT_EQ(SizeOf(RegistryTypeDword, {0x01, 0x00, 0x00, 0x00}), 1024u);
  EXPECT_EQ(SizeOf(RegistryTypeDword, {0x00, 0x00, 0x00, 0x00}), 0u);
  // The largest DWORD gives a size above 32 bits, which the 64-bit result holds.
  EXPECT_EQ(SizeOf(RegistryTypeDword, {0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFull * 1024);
  EXPECT_EQ(SizeOf(RegistryTypeSz, Stored(L"4096")), std::nullopt);
  EXPECT_EQ(SizeOf(RegistryTypeExpandSz, Stored(L"4096")), std::nullopt);
  // Only exactly four bytes count; three or five give no size.
  EXPECT_EQ(SizeOf(RegistryTypeDword, {0x00, 0x10, 0x00}), std::nullopt);
  EXPECT_EQ(SizeOf(RegistryTypeDword, {0x00, 0x10, 0x00, 0x00, 0x00}), std::nullopt);
  EXPECT_EQ(SizeOf(RegistryTypeDword, {}), std::nullopt);
  EXPECT_EQ(SizeOf(11, {0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), std::nullopt); // REG_QWORD
  EXPECT_EQ(SizeOf(5, {0x00, 0x00, 0x10, 0x00}), std::nullopt);                          // big endian
  EXPECT_EQ(SizeOf(3, {0x00, 0x10, 0x00, 0x00}), std::nullopt);                          // REG_BINARY
  EXPECT_EQ(EstimatedSizeBytes(RegistryTypeDword, nullptr, 4), std::nullopt);
}
