/*
 * Builds SMBIOS structures byte by byte for tests. Each structure holds a formatted area of the
 * given length and a list of strings. Build appends the strings after that area as the string set
 * that the structure's string indexes point into. The setters return the structure, so calls
 * chain. RawSmbios puts an eight-byte header of version and table length in front of the
 * structures Join concatenates, and Bios, System, Board and Chassis fill in typical fields of
 * their types.
 */
#include "tests/formats/SmbiosBuilder.h"

namespace TestSupport {

// The length byte keeps only the low 8 bits of `length`. Bytes 2 and 3 form the handle, little
// endian, with the type in the high byte, so type 1 gets handle 0x0100 and each type has its own
// handle.
SmbiosStructure::SmbiosStructure(std::uint8_t type, std::size_t length) : formatted(length, 0) {
  formatted.at(0) = type;
  formatted.at(1) = static_cast<std::uint8_t>(length);
  formatted.at(2) = 0x00; // handle, little endian
  formatted.at(3) = type;
}

// A string's index is its 1-based place in the list at the time of the call, so the second string
// added gets 2. An empty text stores index 0 and adds nothing.
SmbiosStructure& SmbiosStructure::Text(std::size_t offset, const std::string& text) {
  if (text.empty())
    return Byte(offset, 0);
  strings.push_back(text);
  return Byte(offset, static_cast<std::uint8_t>(strings.size()));
}

// Adds a string that no index refers to.
SmbiosStructure& SmbiosStructure::ExtraString(const std::string& text) {
  strings.push_back(text);
  return *this;
}

SmbiosStructure& SmbiosStructure::Byte(std::size_t offset, std::uint8_t value) {
  formatted.at(offset) = value;
  return *this;
}

SmbiosStructure& SmbiosStructure::Bytes(std::size_t offset, const TestSupport::Bytes& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    formatted.at(offset + i) = values[i];
  return *this;
}

// Overwrites only the length byte, so the claimed length can differ from the formatted area
// actually built.
SmbiosStructure& SmbiosStructure::ClaimedLength(std::uint8_t length) { return Byte(1, length); }

// Each string ends in a NUL and the set ends in one more. A structure without strings gets two
// NULs.
TestSupport::Bytes SmbiosStructure::Build() const {
  TestSupport::Bytes bytes = formatted;
  for (const std::string& text : strings) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
  }
  if (strings.empty())
    bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// Type 127 with only the four-byte header.
Bytes EndOfTable() { return SmbiosStructure(127, 4).Build(); }

Bytes RawSmbios(std::uint8_t major, std::uint8_t minor, const Bytes& table) {
  return RawSmbios(major, minor, table, static_cast<std::uint32_t>(table.size()));
}

// The header is a zero byte, major, minor and a zero byte, then the table length as four bytes,
// little endian. claimedLength may differ from the real size of `table`.
Bytes RawSmbios(std::uint8_t major, std::uint8_t minor, const Bytes& table, std::uint32_t claimedLength) {
  Bytes bytes = {0, major, minor, 0};
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(claimedLength >> shift));
  bytes.insert(bytes.end(), table.begin(), table.end());
  return bytes;
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes bytes;
  for (const Bytes& part : parts)
    bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// Version 2.4 and later lengths: BIOS 0x18, system 0x1B, base board 0x0F, chassis 0x15.
SmbiosStructure Bios(const std::string& vendor, const std::string& version, const std::string& date) {
  return SmbiosStructure(0, 0x18)
      .Text(0x04, vendor)
      .Text(0x05, version)
      .Byte(0x06, 0x00)
      .Byte(0x07, 0xE8)
      .Text(0x08, date);
}

SmbiosStructure System(const std::string& manufacturer, const std::string& product, const std::string& serial,
                       const Bytes& uuid) {
  return SmbiosStructure(1, 0x1B)
      .Text(0x04, manufacturer)
      .Text(0x05, product)
      .Text(0x06, "Not Specified")
      .Text(0x07, serial)
      .Bytes(0x08, uuid)
      .Byte(0x18, 0x06); // woken by the power switch
}

SmbiosStructure Board(const std::string& manufacturer, const std::string& product) {
  return SmbiosStructure(2, 0x0F)
      .Text(0x04, manufacturer)
      .Text(0x05, product)
      .Byte(0x09, 0x01)
      .Byte(0x0D, 0x0A);
}

SmbiosStructure Chassis(const std::string& manufacturer, std::uint8_t type) {
  return SmbiosStructure(3, 0x15).Text(0x04, manufacturer).Byte(0x05, type).Byte(0x09, 0x03).Byte(0x0A, 0x03);
}

} // namespace TestSupport
