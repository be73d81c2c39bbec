#pragma once
// EDID base blocks made in a test: a sound EDID 1.3 block of a monitor (header, maker, product,
// serial, date, version, basic display parameters, colour points, established and standard
// timings, one detailed timing), whose fields and descriptors a test changes, and whose checksum
// Build() puts right. Standard C++ only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

class EdidBlock {
public:
  EdidBlock();

  // Three letters, packed as the block stores them (any letter, even one outside A to Z).
  EdidBlock& Manufacturer(const std::string& letters);
  EdidBlock& Byte(std::size_t offset, std::uint8_t value);
  EdidBlock& ProductCode(std::uint16_t code);
  EdidBlock& SerialNumber(std::uint32_t number);
  EdidBlock& Date(std::uint8_t week, std::uint8_t yearByte);
  EdidBlock& Version(std::uint8_t version, std::uint8_t revision);
  // Display descriptor `index` (1 to 3; 0 holds the detailed timing) with `tag` and `text`: up to
  // 13 bytes, then a line feed and spaces when it is shorter.
  EdidBlock& Descriptor(std::size_t index, std::uint8_t tag, const std::string& text);

  // The 128 bytes, with the checksum that makes them add up to 0.
  std::vector<std::uint8_t> Build() const;

private:
  std::vector<std::uint8_t> bytes;
};

constexpr std::uint8_t SerialDescriptor = 0xFF;
constexpr std::uint8_t NameDescriptor = 0xFC;
constexpr std::uint8_t TextDescriptor = 0xFE;
constexpr std::uint8_t RangeLimitsDescriptor = 0xFD;

} // namespace TestSupport
