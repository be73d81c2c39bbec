/*
 * Reads an EDID base block. ParseEdid first checks that the block is long enough, carries the
 * fixed header and sums to 0 modulo 256. It then fills each fact from fixed offsets.
 * ReadDescriptors runs last because it falls back to the numeric serial that ParseEdid has already
 * stored.
 */
#include "native/formats/Edid.h"

#include "native/formats/FirmwareText.h"
#include "native/formats/LittleEndian.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Tavrin {
namespace Native {

namespace {

constexpr std::size_t BlockSize = 128;
const std::uint8_t Header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t ManufacturerAt = 8;
constexpr std::size_t ProductCodeAt = 10;
constexpr std::size_t SerialNumberAt = 12;
constexpr std::size_t WeekAt = 16;
constexpr std::size_t YearAt = 17;
constexpr std::size_t VersionAt = 18;
constexpr std::size_t RevisionAt = 19;
constexpr std::size_t DescriptorsAt = 54;
constexpr std::size_t DescriptorSize = 18;
constexpr std::size_t DescriptorCount = 4;
constexpr std::size_t DescriptorTagAt = 3;
constexpr std::size_t DescriptorTextAt = 5;
constexpr std::size_t DescriptorTextSize = 13;
constexpr std::uint8_t SerialTag = 0xFF;
constexpr std::uint8_t NameTag = 0xFC;
constexpr std::uint8_t TextTag = 0xFE;
constexpr unsigned LastWeek = 54;
constexpr std::uint8_t ModelYearWeek = 0xFF;
constexpr unsigned FirstYear = 1990; // what the year byte counts from

bool IsSoundBlock(const std::uint8_t* data, std::size_t size) {
  // The sum of the 128 bytes is taken as unsigned, and only its low 8 bits are tested, so the
  // checksum byte must bring the total to a multiple of 256.
  return data != nullptr && size >= BlockSize && std::equal(Header, Header + sizeof Header, data) &&
         std::accumulate(data, data + BlockSize, 0u) % 256 == 0;
}

// Three letters of five bits each, big endian, 1 standing for A; the top bit is reserved as 0.
std::optional<std::string> ManufacturerId(const std::uint8_t* bytes) {
  // Example: bytes 10 AC give 0x10AC, whose fields from bit 10 down are 4, 5 and 12, which spells
  // "DEL".
  const unsigned packed = (static_cast<unsigned>(bytes[0]) << 8) | bytes[1];
  if (packed & 0x8000)
    return std::nullopt;
  std::string id;
  for (int shift = 10; shift >= 0; shift -= 5) {
    const unsigned letter = (packed >> shift) & 0x1F;
    // Field values 0 and 27 to 31 name no letter, and one such field makes the whole id
    // unavailable rather than a partial one.
    if (letter < 1 || letter > 26)
      return std::nullopt;
    id += static_cast<char>('A' + letter - 1);
  }
  return id;
}

// A display descriptor's text: up to the line feed, or all 13 bytes without one.
std::optional<std::string> DescriptorText(const std::uint8_t* descriptor) {
  const std::uint8_t* text = descriptor + DescriptorTextAt;
  // end is the first line feed, or text + 13 without one; FirmwareText then trims the space
  // padding and gives nullopt for a blank text.
  const std::uint8_t* end = std::find(text, text + DescriptorTextSize, std::uint8_t{0x0A});
  return FirmwareText(text, static_cast<std::size_t>(end - text), TextEncoding::PrintableAscii);
}

void ReadManufactureDate(const std::uint8_t* data, EdidFacts& facts) {
  const unsigned week = data[WeekAt];
  // The byte counts from 1990, so 33 gives 2023; no plausibility range is applied to the year.
  const unsigned year = FirstYear + data[YearAt];
  // A week of 0xFF marks a model year, so week and year stay unavailable.
  if (week == ModelYearWeek) {
    facts.modelYear = year;
    return;
  }
  // Weeks 0 and 55 to 254 leave the week unavailable but still record the year.
  if (week >= 1 && week <= LastWeek)
    facts.week = week;
  facts.year = year;
}

void ReadDescriptors(const std::uint8_t* data, EdidFacts& facts) {
  std::optional<std::string> serialText;
  for (std::size_t i = 0; i < DescriptorCount; ++i) {
    const std::uint8_t* descriptor = data + DescriptorsAt + i * DescriptorSize;
    // A descriptor starting with a nonzero pixel clock word is a detailed timing and holds no
    // text.
    if (descriptor[0] != 0 || descriptor[1] != 0)
      continue; // a detailed timing
    const std::uint8_t tag = descriptor[DescriptorTagAt];
    // A serial or name descriptor without text leaves its slot empty, so a later descriptor with
    // the same tag can still fill it.
    if (tag == SerialTag && !serialText) {
      serialText = DescriptorText(descriptor);
    } else if (tag == NameTag && !facts.name) {
      facts.name = DescriptorText(descriptor);
    } else if (tag == TextTag) {
      if (std::optional<std::string> text = DescriptorText(descriptor))
        facts.texts.push_back(std::move(*text));
    }
  }
  // A numeric serial of 0 was never stored, so the fallback never yields "0".
  if (serialText)
    facts.serial = std::move(serialText);
  else if (facts.serialNumber)
    facts.serial = std::to_string(*facts.serialNumber);
}

} // namespace

EdidFacts ParseEdid(const std::uint8_t* data, std::size_t size) {
  EdidFacts facts;
  // A null, short, wrongly headed or badly summed block returns every fact unavailable, with
  // blockValid false.
  if (!IsSoundBlock(data, size))
    return facts;
  facts.blockValid = true;
  facts.version = EdidVersion{data[VersionAt], data[RevisionAt]};
  facts.manufacturerId = ManufacturerId(data + ManufacturerAt);
  facts.productCode = ReadLittle16(data + ProductCodeAt);
  // 0 means no numeric serial, so serialNumber stays unavailable.
  if (const std::uint32_t number = ReadLittle32(data + SerialNumberAt))
    facts.serialNumber = number;
  ReadManufactureDate(data, facts);
  ReadDescriptors(data, facts);
  return facts;
}

} // namespace Native
} // namespace Tavrin
