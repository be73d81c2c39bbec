#pragma once
// SMBIOS tables made in a test, one structure at a time, as firmware lays them out: the header
// (type, formatted length, handle), the formatted area, the strings, each ending in NUL, and the NUL
// that ends them. Standard C++ only.

#include "tests/formats/FormatsTestTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

class SmbiosStructure {
public:
  // A structure of `type` whose formatted area (header included) has `length` bytes, all 0 after
  // the header.
  SmbiosStructure(std::uint8_t type, std::size_t length);

  // Adds `text` to the strings and puts its number at `offset`; an empty text is no string (0), as
  // the table has no way to hold an empty one.
  SmbiosStructure& Text(std::size_t offset, const std::string& text);
  // Adds a string no field names.
  SmbiosStructure& ExtraString(const std::string& text);
  SmbiosStructure& Byte(std::size_t offset, std::uint8_t value);
  SmbiosStructure& Bytes(std::size_t offset, const TestSupport::Bytes& values);
  // Says `length` in the header, whatever the formatted area holds.
  SmbiosStructure& ClaimedLength(std::uint8_t length);

  TestSupport::Bytes Build() const;

private:
  TestSupport::Bytes formatted;
  std::vector<std::string> strings;
};

// The end-of-table structure (type 127).
Bytes EndOfTable();

// What GetSystemFirmwareTable('RSMB') returns: the header (calling method 0, the version, DMI
// revision 0, the table's length) and the table.
Bytes RawSmbios(std::uint8_t major, std::uint8_t minor, const Bytes& table);
// The same with a length of its own in the header.
Bytes RawSmbios(std::uint8_t major, std::uint8_t minor, const Bytes& table, std::uint32_t claimedLength);

Bytes Join(const std::vector<Bytes>& parts);

// Structures as real firmware fills them.
SmbiosStructure Bios(const std::string& vendor, const std::string& version, const std::string& date);
SmbiosStructure System(const std::string& manufacturer, const std::string& product, const std::string& serial,
                       const Bytes& uuid);
SmbiosStructure Board(const std::string& manufacturer, const std::string& product);
SmbiosStructure Chassis(const std::string& manufacturer, std::uint8_t type);

} // namespace TestSupport
