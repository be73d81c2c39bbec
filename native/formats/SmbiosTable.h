#pragma once
// The firmware facts of an SMBIOS table: the BIOS (structure type 0), the system (type 1), the base
// board (type 2) and the chassis (type 3). Pure code over bytes: whatever the bytes, every fact is
// either read from them as the SMBIOS reference lays them out or unavailable.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin {
namespace Native {

struct SmbiosVersion {
  std::uint8_t major = 0;
  std::uint8_t minor = 0;
};

// Each fact is unavailable (std::nullopt) when the table does not hold it: no structure of its
// type, a structure too short for the field, a string number of 0 ("no string") or past the
// structure's strings, a string cut off by the end of the data, a blank string or a UUID that says
// "not present" or "not set". Texts are UTF-8 (native/formats/FirmwareText.h says how the bytes are
// made safe).
struct SmbiosFacts {
  std::optional<SmbiosVersion> version; // unavailable when the header is cut short

  std::optional<std::string> biosVendor;
  std::optional<std::string> biosVersion;
  std::optional<std::string> biosReleaseDate;    // as the table gives it, such as "04/01/2014"
  std::optional<std::string> biosReleaseDateIso; // "2014-04-01", when that is a plausible real date

  std::optional<std::string> systemManufacturer;
  std::optional<std::string> systemProductName;
  std::optional<std::string> systemSerialNumber;
  std::optional<std::string> systemUuid; // "4C4C4544-0035-3010-8048-B4C04F564E32": upper case, no braces

  std::optional<std::string> boardManufacturer;
  std::optional<std::string> boardProduct;

  std::optional<std::uint8_t> chassisType;    // 1 to 127: the low 7 bits of the type byte
  std::optional<std::string> chassisTypeName; // native/formats/SmbiosChassis.h
  bool notebookChassis = false;               // false also when the type is unavailable
};

// The facts of what GetSystemFirmwareTable('RSMB', 0) returns: the RawSMBIOSData header (the calling
// method, the major and minor version, the DMI revision, the table's length as 32 bits, little
// endian), then the table. A buffer shorter than the header has no fact; a length past the buffer's
// end is cut to the bytes that are there.
SmbiosFacts ParseRawSmbiosData(const std::uint8_t* data, std::size_t size);

// The facts of a bare structure table of the given version, as an entry point
// (native/formats/SmbiosEntryPoint.h) describes it. The walk takes one structure after the other:
// its header (type, formatted length, handle), its formatted area, its strings up to a double NUL.
// It ends at the end-of-table structure (type 127), at a structure whose formatted length is below
// the header's 4 bytes or runs past the data, or at the end of the data. The first structure of
// each type is the one read. The version chooses the UUID's byte order: from 2.6 on, its first three
// fields are little endian.
SmbiosFacts ParseSmbiosTable(SmbiosVersion version, const std::uint8_t* table, std::size_t size);

} // namespace Native
} // namespace Tavrin
