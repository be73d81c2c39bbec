#pragma once
// The entry points that lead to an SMBIOS structure table in a firmware image or a memory dump:
// "_SM_" (versions 2.x, 31 bytes) and "_SM3_" (versions 3.x, 24 bytes). A caller that holds such an
// image, rather than what GetSystemFirmwareTable('RSMB') returns, finds the table with it and hands
// the table to ParseSmbiosTable (native/formats/SmbiosTable.h).

#include "native/formats/SmbiosTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Tavrin {
namespace Native {

struct SmbiosEntryPoint {
  SmbiosVersion version;
  std::uint64_t tableAddress = 0; // physical address of the structure table
  // "_SM_": the table's exact length. "_SM3_": its maximum length; the end-of-table structure ends it.
  std::uint32_t tableLength = 0;
  bool lengthIsMaximum = false; // true for "_SM3_"
};

// The entry point at the start of the bytes, when its anchor, its length and its checksums (every
// byte of the entry point adds up to 0 modulo 256; for "_SM_" also the "_DMI_" part from offset
// 0x10) are right; unavailable otherwise.
std::optional<SmbiosEntryPoint> ParseSmbiosEntryPoint(const std::uint8_t* data, std::size_t size);

} // namespace Native
} // namespace Tavrin
