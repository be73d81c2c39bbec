#pragma once
// The facts of a monitor's EDID block (as a monitor device's "Device Parameters\EDID" registry value
// holds it): maker, product code, serial number, name, week and year of manufacture. Pure code over
// bytes: whatever the bytes, every fact is either read from them as the EDID layout (versions 1.x)
// has it or unavailable.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

struct EdidVersion {
  std::uint8_t version = 0;  // 1 for every EDID of this layout
  std::uint8_t revision = 0; // 3 for EDID 1.3, 4 for 1.4
};

// Each fact is unavailable (std::nullopt) when the block does not hold it. Texts are UTF-8 (here
// printable ASCII, or U+FFFD for a byte that is not: native/formats/FirmwareText.h).
struct EdidFacts {
  // Whether the base block is whole and sound: at least 128 bytes, the fixed header
  // 00 FF FF FF FF FF FF 00, and its 128 bytes adding up to 0 modulo 256. When it is not, no other
  // fact is available: a damaged block is not read for parts that might still look right.
  bool blockValid = false;
  std::optional<EdidVersion> version;
  std::optional<std::string> manufacturerId; // the PNP id, three letters A to Z, such as "DEL"
  std::optional<std::uint16_t> productCode;  // as Windows puts it in the hardware id, in hex: DEL40B3
  std::optional<std::uint32_t> serialNumber; // the numeric serial; 0 means none
  // The serial number descriptor's text, else the numeric serial in decimal.
  std::optional<std::string> serial;
  std::optional<std::string> name;   // the monitor name descriptor's text
  std::vector<std::string> texts;    // the unspecified text descriptors', in order
  std::optional<unsigned> week;      // week of manufacture, 1 to 54
  std::optional<unsigned> year;      // year of manufacture
  std::optional<unsigned> modelYear; // the model year, which a week of 0xFF puts in the year's place
};

// The facts of the base block at the start of the bytes. Longer input is fine: extension blocks
// are not read. A descriptor (four of 18 bytes from offset 54) whose first two bytes are 0 is a
// display descriptor; its tag is 0xFF (serial number), 0xFC (name) or 0xFE (unspecified text), and
// its text of up to 13 bytes ends at a line feed, padded with spaces. Of several serial or name
// descriptors, the first with text counts.
EdidFacts ParseEdid(const std::uint8_t* data, std::size_t size);

} // namespace Native
} // namespace Tavrin
