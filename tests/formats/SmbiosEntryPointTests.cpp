#include "native/formats/SmbiosEntryPoint.h"
#include "tests/formats/FormatsInvariants.h"
#include "tests/formats/FormatsTestTypes.h"
#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Tavrin::Native;
using namespace TestSupport;

namespace {

void Put(Bytes& bytes, std::size_t at, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Sets bytes[at] so that bytes[from, from + count) add up to 0 modulo 256.
void Seal(Bytes& bytes, std::size_t at, std::size_t from, std::size_t count) {
  bytes[at] = 0;
  unsigned sum = 0;
  for (std::size_t i = from; i < from + count; ++i)
    sum += bytes[i];
  bytes[at] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
}

// A version 2.x entry point, as a BIOS of 2009 keeps it below 1 MB.
Bytes Sm2(std::uint8_t minor = 6, std::uint8_t length = 0x1F) {
  Bytes bytes(0x1F, 0);
  std::memcpy(bytes.data(), "_SM_", 4);
  bytes[5] = length;
  bytes[6] = 2;
  bytes[7] = minor;
  Put(bytes, 0x08, 0x00B8, 2); // largest structure
  std::memcpy(bytes.data() + 0x10, "_DMI_", 5);
  Put(bytes, 0x16, 0x0C4B, 2);     // table length
  Put(bytes, 0x18, 0x000F0450, 4); // table address
  Put(bytes, 0x1C, 72, 2);         // structures
  bytes[0x1E] = 0x26;
  Seal(bytes, 0x15, 0x10, 0x0F);
  Seal(bytes, 0x04, 0, std::min<std::size_t>(length, bytes.size()));
  return bytes;
}

// A version 3.x entry point, as UEFI firmware hands it over.
Bytes Sm3() {
  Bytes bytes(0x18, 0);
  std::memcpy(bytes.data(), "_SM3_", 5);
  bytes[6] = 0x18;
  bytes[7] = 3;
  bytes[8] = 3;
  bytes[10] = 1;
  Put(bytes, 0x0C, 0x2000, 4);
  Put(bytes, 0x10, 0x00000001'7AE3C000ull, 8);
  Seal(bytes, 0x05, 0, 0x18);
  return bytes;
}

std::optional<SmbiosEntryPoint> Parse(const Bytes& bytes) {
  const GuardedBytes guarded(bytes.data(), bytes.size());
  EXPECT_EQ(SmbiosInputProblems(guarded.Data(), guarded.Size()), "");
  return ParseSmbiosEntryPoint(guarded.Data(), guarded.Size());
}

} // namespace

// Version 2.x gives the table's exact length and a 32-bit address, 3.x its maximum length and a
// 64-bit address. Version 2.1 firmware may say 0x1E for its 31 bytes.
TEST(SmbiosEntryPoint, TheVersionTheTablesLengthAndAddress) {
  const struct {
    Bytes bytes;
    std::uint8_t major;
    std::uint8_t minor;
    std::uint32_t length;
    std::uint64_t address;
    bool lengthIsMaximum;
  } table[] = {
      {Sm2(), 2, 6, 0x0C4B, 0x000F0450, false},
      {Sm2(1, 0x1E), 2, 1, 0x0C4B, 0x000F0450, false},
      {Sm3(), 3, 3, 0x2000, 0x000000017AE3C000ull, true},
  };
  for (const auto& row : table) {
    const std::optional<SmbiosEntryPoint> entry = Parse(row.bytes);
    ASSERT_TRUE(entry) << int(row.major) << "." << int(row.minor);
    EXPECT_EQ(entry->version.major, row.major);
    EXPECT_EQ(entry->version.minor, row.minor);
    EXPECT_EQ(entry->tableLength, row.length);
    EXPECT_EQ(entry->tableAddress, row.address);
    EXPECT_EQ(entry->lengthIsMaximum, row.lengthIsMaximum);
  }
}

TEST(SmbiosEntryPoint, AWrongAnchorLengthOrChecksumIsNoEntryPoint) {
  Bytes checksum = Sm2();
  checksum[0x08] ^= 0x01;
  EXPECT_FALSE(Parse(checksum));
  Bytes intermediate = Sm2();
  intermediate[0x16] ^= 0x01; // the "_DMI_" part's sum, and so the whole one's
  Seal(intermediate, 0x04, 0, 0x1F);
  EXPECT_FALSE(Parse(intermediate));
  Bytes anchor = Sm2();
  anchor[0x11] = 'X'; // "_XMI_"
  Seal(anchor, 0x15, 0x10, 0x0F);
  Seal(anchor, 0x04, 0, 0x1F);
  EXPECT_FALSE(Parse(anchor));
  EXPECT_FALSE(Parse(Sm2(6, 0x20)));
  EXPECT_FALSE(Parse(Sm2(6, 0x10)));

  Bytes sm3 = Sm3();
  sm3[0x07] = 4;
  EXPECT_FALSE(Parse(sm3));
  Bytes longer = Sm3();
  longer[6] = 0x30; // longer than the bytes there are
  Seal(longer, 0x05, 0, 0x18);
  EXPECT_FALSE(Parse(longer));
  Bytes shorter = Sm3();
  shorter[6] = 0x10;
  Seal(shorter, 0x05, 0, 0x10);
  EXPECT_FALSE(Parse(shorter));

  for (const Bytes& whole : {Sm2(), Sm3()})
    for (std::size_t size = 0; size < whole.size(); ++size)
      EXPECT_FALSE(Parse(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)))) << size;
  EXPECT_FALSE(Parse({'_', 'D', 'M', 'I', '_'}));
  EXPECT_FALSE(ParseSmbiosEntryPoint(nullptr, 31));
}
