#include "native/formats/SmbiosTable.h"

#include "native/formats/CalendarDate.h"
#include "native/formats/FirmwareText.h"
#include "native/formats/LittleEndian.h"
#include "native/formats/SmbiosChassis.h"

#include <algorithm>

namespace Tavrin {
namespace Native {

namespace {

constexpr std::size_t RawHeaderSize = 8; // RawSMBIOSData up to its table
constexpr std::size_t StructureHeaderSize = 4;

enum StructureType : std::uint8_t {
  BiosStructure = 0,
  SystemStructure = 1,
  BoardStructure = 2,
  ChassisStructure = 3,
  EndOfTableStructure = 127,
};

// Offsets in the formatted areas.
constexpr std::size_t BiosVendorAt = 0x04;
constexpr std::size_t BiosVersionAt = 0x05;
constexpr std::size_t BiosReleaseDateAt = 0x08;
constexpr std::size_t SystemManufacturerAt = 0x04;
constexpr std::size_t SystemProductNameAt = 0x05;
constexpr std::size_t SystemSerialNumberAt = 0x07;
constexpr std::size_t SystemUuidAt = 0x08;
constexpr std::size_t UuidSize = 16;
constexpr std::size_t BoardManufacturerAt = 0x04;
constexpr std::size_t BoardProductAt = 0x05;
constexpr std::size_t ChassisTypeAt = 0x05;
constexpr std::uint8_t ChassisTypeMask = 0x7F; // bit 7 tells whether the chassis has a lock

// One structure of the table: its formatted area (header included) and the bytes of its strings,
// which end where the double NUL ends them or, when the data ends first, at the data's end.
class Structure {
public:
  Structure(const std::uint8_t* formatted, std::size_t length, const std::uint8_t* strings,
            std::size_t stringsSize)
      : formatted(formatted), length(length), strings(strings), stringsSize(stringsSize) {}

  std::uint8_t Type() const { return formatted[0]; }

  std::optional<std::uint8_t> Byte(std::size_t offset) const {
    if (offset >= length)
      return std::nullopt;
    return formatted[offset];
  }

  bool Holds(std::size_t offset, std::size_t size) const {
    return offset <= length && size <= length - offset;
  }

  const std::uint8_t* At(std::size_t offset) const { return formatted + offset; }

  // The string whose number the byte at `offset` holds. Strings are numbered from 1; 0 means "no
  // string". A number past the last string, or a string the data cuts off before its NUL, is
  // unavailable.
  std::optional<std::string> Text(std::size_t offset) const {
    const std::optional<std::uint8_t> number = Byte(offset);
    if (!number || *number == 0)
      return std::nullopt;
    std::size_t at = 0;
    for (std::size_t index = 1;; ++index) {
      if (at >= stringsSize || strings[at] == 0)
        return std::nullopt; // the set ends before the string
      const std::uint8_t* start = strings + at;
      const auto* nul = std::find(start, strings + stringsSize, std::uint8_t{0});
      if (nul == strings + stringsSize)
        return std::nullopt; // cut off
      if (index == *number)
        return FirmwareText(start, static_cast<std::size_t>(nul - start), TextEncoding::Utf8);
      at = static_cast<std::size_t>(nul - strings) + 1;
    }
  }

private:
  const std::uint8_t* formatted;
  std::size_t length;
  const std::uint8_t* strings;
  std::size_t stringsSize;
};

bool UsesLittleEndianUuid(SmbiosVersion version) {
  return version.major > 2 || (version.major == 2 && version.minor >= 6);
}

// The UUID in its text form. From version 2.6 on, the first three fields (time_low, time_mid,
// time_hi_and_version) are stored least significant byte first; before, every byte is in network
// order. All zeros means the system has no UUID, all 0xFF that it has one but it is not set.
std::optional<std::string> UuidText(const std::uint8_t* bytes, SmbiosVersion version) {
  if (std::all_of(bytes, bytes + UuidSize, [](std::uint8_t b) { return b == 0x00; }) ||
      std::all_of(bytes, bytes + UuidSize, [](std::uint8_t b) { return b == 0xFF; }))
    return std::nullopt;
  static const std::size_t networkOrder[UuidSize] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  static const std::size_t littleEndian[UuidSize] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  const std::size_t* order = UsesLittleEndianUuid(version) ? littleEndian : networkOrder;
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < UuidSize; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10)
      text += '-';
    const std::uint8_t byte = bytes[order[i]];
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

bool IsDigits(const std::string& text, std::size_t from, std::size_t count) {
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                     text.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](char c) { return c >= '0' && c <= '9'; });
}

unsigned Number(const std::string& text, std::size_t from, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = from; i < from + count; ++i)
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  return value;
}

// The BIOS release date "mm/dd/yyyy", or "mm/dd/yy" of the oldest tables, whose years the SMBIOS
// reference reads as 19yy, as ISO's "yyyy-mm-dd": only when that day exists and its year is
// plausible (native/formats/CalendarDate.h); any other form is not guessed at.
std::optional<std::string> IsoReleaseDate(const std::string& text) {
  if ((text.size() != 10 && text.size() != 8) || text[2] != '/' || text[5] != '/' || !IsDigits(text, 0, 2) ||
      !IsDigits(text, 3, 2) || !IsDigits(text, 6, text.size() - 6))
    return std::nullopt;
  const unsigned year = Number(text, 6, text.size() - 6);
  const std::optional<CalendarDate> date = PlausibleDate(
      static_cast<int>(text.size() == 8 ? 1900 + year : year), Number(text, 0, 2), Number(text, 3, 2));
  if (!date)
    return std::nullopt;
  return IsoDateText(*date);
}

void ReadBios(const Structure& bios, SmbiosFacts& facts) {
  facts.biosVendor = bios.Text(BiosVendorAt);
  facts.biosVersion = bios.Text(BiosVersionAt);
  facts.biosReleaseDate = bios.Text(BiosReleaseDateAt);
  if (facts.biosReleaseDate)
    facts.biosReleaseDateIso = IsoReleaseDate(*facts.biosReleaseDate);
}

void ReadSystem(const Structure& system, SmbiosVersion version, SmbiosFacts& facts) {
  facts.systemManufacturer = system.Text(SystemManufacturerAt);
  facts.systemProductName = system.Text(SystemProductNameAt);
  facts.systemSerialNumber = system.Text(SystemSerialNumberAt);
  if (system.Holds(SystemUuidAt, UuidSize))
    facts.systemUuid = UuidText(system.At(SystemUuidAt), version);
}

void ReadBoard(const Structure& board, SmbiosFacts& facts) {
  facts.boardManufacturer = board.Text(BoardManufacturerAt);
  facts.boardProduct = board.Text(BoardProductAt);
}

void ReadChassis(const Structure& chassis, SmbiosFacts& facts) {
  const std::optional<std::uint8_t> byte = chassis.Byte(ChassisTypeAt);
  if (!byte || (*byte & ChassisTypeMask) == 0)
    return;
  const auto type = static_cast<std::uint8_t>(*byte & ChassisTypeMask);
  facts.chassisType = type;
  facts.chassisTypeName = ChassisTypeName(type);
  facts.notebookChassis = IsNotebookChassis(type);
}

} // namespace

SmbiosFacts ParseSmbiosTable(SmbiosVersion version, const std::uint8_t* table, std::size_t size) {
  SmbiosFacts facts;
  facts.version = version;
  if (table == nullptr)
    size = 0;
  bool seen[4] = {false, false, false, false};
  std::size_t at = 0;
  while (size - at >= StructureHeaderSize) {
    const std::size_t length = table[at + 1];
    if (length < StructureHeaderSize || length > size - at)
      break;
    const std::size_t stringsAt = at + length;
    // The strings end with the first two NULs in a row; a structure without strings has just those.
    std::size_t next = size;
    for (std::size_t i = stringsAt; i + 1 < size; ++i) {
      if (table[i] == 0 && table[i + 1] == 0) {
        next = i + 2;
        break;
      }
    }
    const Structure structure(table + at, length, table + stringsAt, next - stringsAt);
    const std::uint8_t type = structure.Type();
    if (type == EndOfTableStructure)
      break;
    if (type <= ChassisStructure && !seen[type]) {
      seen[type] = true;
      if (type == BiosStructure)
        ReadBios(structure, facts);
      else if (type == SystemStructure)
        ReadSystem(structure, version, facts);
      else if (type == BoardStructure)
        ReadBoard(structure, facts);
      else
        ReadChassis(structure, facts);
    }
    at = next;
  }
  return facts;
}

SmbiosFacts ParseRawSmbiosData(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < RawHeaderSize)
    return SmbiosFacts();
  const SmbiosVersion version{data[1], data[2]};
  const std::size_t claimed = ReadLittle32(data + 4);
  return ParseSmbiosTable(version, data + RawHeaderSize, std::min(claimed, size - RawHeaderSize));
}

} // namespace Native
} // namespace Tavrin
