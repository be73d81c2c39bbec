/*
 * Builds a 128-byte EDID base block: the constructor lays fixed tables at their offsets and sets a
 * default maker, date and version, the setters overwrite single fields, and Build copies the bytes
 * and fills the last one with the checksum, leaving the builder reusable.
 */
#include "tests/formats/EdidBuilder.h"

#include <algorithm>
#include <numeric>

namespace TestSupport {

namespace {

// Copies `values` into `bytes` from `at` on.
template <std::size_t Count>
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, const std::uint8_t (&values)[Count]) {
  std::copy(values, values + Count, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

const std::uint8_t Header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// Digital input, 52 x 32 cm, gamma 2.2, the features byte; the colour points; the established
// timings; eight standard timings, four of them unused.
const std::uint8_t Display[] = {0x80, 0x34, 0x20, 0x78, 0xEA, 0xEE, 0x95, 0xA3, 0x54, 0x4C, 0x99, 0x26,
                                0x0F, 0x50, 0x54, 0xA5, 0x4B, 0x00, 0x71, 0x4F, 0x81, 0x80, 0xA9, 0xC0,
                                0xD1, 0xC0, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
// 1920 x 1200 at 60 Hz.
const std::uint8_t DetailedTiming[] = {0x28, 0x3C, 0x80, 0xA0, 0x70, 0xB0, 0x23, 0x40, 0x30,
                                       0x20, 0x36, 0x00, 0x06, 0x44, 0x21, 0x00, 0x00, 0x1A};
const std::uint8_t DummyDescriptor[] = {0x00, 0x00, 0x00, 0x10, 0x00};

} // namespace

// Descriptor slots are 18 bytes from offset 54: the detailed timing fills slot 0, the dummy slots
// 1 to 3 at 72, 90 and 108.
EdidBlock::EdidBlock() : bytes(128, 0) {
  Put(bytes, 0, Header);
  Put(bytes, 20, Display);
  Put(bytes, 54, DetailedTiming);
  for (std::size_t index = 1; index < 4; ++index)
    Put(bytes, 54 + 18 * index, DummyDescriptor);
  Manufacturer("DEL");
  Date(1, 26);
  Version(1, 3);
}

EdidBlock& EdidBlock::Manufacturer(const std::string& letters) {
  unsigned packed = 0;
  // "DEL" packs 4, 5 and 12 in five bits each: ((4 << 5 | 5) << 5) | 12 = 0x10AC, stored as 0x10,
  // 0xAC; the mask lets '[' give 27.
  for (char letter : letters)
    packed = (packed << 5) | (static_cast<unsigned>(letter - 'A' + 1) & 0x1F);
  bytes.at(8) = static_cast<std::uint8_t>(packed >> 8);
  bytes.at(9) = static_cast<std::uint8_t>(packed);
  return *this;
}

EdidBlock& EdidBlock::Byte(std::size_t offset, std::uint8_t value) {
  bytes.at(offset) = value;
  return *this;
}

EdidBlock& EdidBlock::ProductCode(std::uint16_t code) {
  // Little-endian: 0x4093 gives byte 10 = 0x93, byte 11 = 0x40; SerialNumber stores its four bytes
  // the same way.
  return Byte(10, static_cast<std::uint8_t>(code)).Byte(11, static_cast<std::uint8_t>(code >> 8));
}

EdidBlock& EdidBlock::SerialNumber(std::uint32_t number) {
  for (std::size_t i = 0; i < 4; ++i)
    Byte(12 + i, static_cast<std::uint8_t>(number >> (8 * i)));
  return *this;
}

EdidBlock& EdidBlock::Date(std::uint8_t week, std::uint8_t yearByte) {
  return Byte(16, week).Byte(17, yearByte);
}

EdidBlock& EdidBlock::Version(std::uint8_t version, std::uint8_t revision) {
  return Byte(18, version).Byte(19, revision);
}

EdidBlock& EdidBlock::Descriptor(std::size_t index, std::uint8_t tag, const std::string& text) {
  const std::size_t at = 54 + 18 * index;
  // Clearing all 18 bytes first leaves bytes 0 to 2 and 4 at 0, whatever the slot held before.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at + 18), 0);
  bytes.at(at + 3) = tag;
  // Text fills bytes 5 to 17, cut at 13; "DELL U2415" takes 10, so byte 15 is 0x0A and 16 and 17
  // are 0x20.
  for (std::size_t i = 0; i < 13; ++i) {
    if (i < text.size())
      bytes.at(at + 5 + i) = static_cast<std::uint8_t>(text[i]);
    else
      bytes.at(at + 5 + i) = i == text.size() ? 0x0A : 0x20;
  }
  return *this;
}

std::vector<std::uint8_t> EdidBlock::Build() const {
  std::vector<std::uint8_t> block = bytes;
  const unsigned sum = std::accumulate(block.begin(), block.end() - 1, 0u);
  // A sum of 0x1237 leaves 0x37, so the checksum is 0xC9; the outer % 256 turns a remainder of 0
  // into 0 instead of 256.
  block.back() = static_cast<std::uint8_t>((256 - sum % 256) % 256);
  return block;
}

} // namespace TestSupport
