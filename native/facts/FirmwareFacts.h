#pragma once
// The firmware's own description of the machine: the SMBIOS table as the system hands it over
// (GetSystemFirmwareTable, provider 'RSMB', table 0) and the facts it holds
// (native/formats/SmbiosTable.h). On a virtual machine without firmware data the table's strings
// are blank, so those facts are unavailable; Wine builds its table from the Linux host's DMI files.

#include "native/formats/SmbiosTable.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tavrin {
namespace Native {

// One call of GetSystemFirmwareTable for one table, with a buffer of `size` bytes (null and 0 ask
// for the size). It answers as that call does: the table's size in bytes, more than `size` when
// the table did not fit (and nothing was copied), or 0 for a failure with the last error set.
using FirmwareTableCall = std::function<unsigned int(void* buffer, unsigned int size)>;

// The largest table read. SMBIOS 2 tables are shorter than 64 KiB and real SMBIOS 3 tables are as
// small; a size beyond this is not a table's.
constexpr unsigned int MaxFirmwareTableSize = 16u * 1024 * 1024;

// The table's bytes: its size is asked first, then the table read into a buffer of that size. A
// table that grew between two calls is read again into a larger buffer, four reads at most; one
// that shrank keeps the bytes the call gave. Throws Win32Exception with the call's last error when
// it fails, and with ERROR_INSUFFICIENT_BUFFER when the table keeps growing or is larger than
// MaxFirmwareTableSize.
std::vector<std::uint8_t> ReadFirmwareTable(const FirmwareTableCall& call);

// The running system's raw SMBIOS data ('RSMB', table 0): the RawSMBIOSData header, then the
// table. A failure of the call throws Win32Exception, also on a system that has no SMBIOS table:
// Windows names no error for that case that would tell it from a failure.
std::vector<std::uint8_t> ReadRawSmbiosData();

// The facts of ReadRawSmbiosData.
SmbiosFacts ReadFirmwareFacts();

} // namespace Native
} // namespace Tavrin
