/*
 * Reads a firmware table through a caller-given call and parses the running system's raw SMBIOS
 * data. ReadRawSmbiosData binds that call to GetSystemFirmwareTable, and ReadFirmwareFacts passes
 * its bytes to ParseRawSmbiosData.
 */
#include "native/facts/FirmwareFacts.h"

#include "native/core/Exception.h"
#include "native/core/SystemCall.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

// 'RSMB' as GetSystemFirmwareTable takes it: the four letters, the first the most significant.
constexpr DWORD RawSmbiosProvider = (DWORD{'R'} << 24) | (DWORD{'S'} << 16) | (DWORD{'M'} << 8) | DWORD{'B'};
constexpr int TableReads = 4;

[[noreturn]] void ThrowTooLarge(const wchar_t* callSite) {
  throw Win32Exception(static_cast<unsigned long>(ERROR_INSUFFICIENT_BUFFER), callSite);
}

} // namespace

std::vector<std::uint8_t> ReadFirmwareTable(const FirmwareTableCall& call) {
  // The last error is cleared before each call, so an error code read after a 0 answer belongs to
  // that call.
  SetLastError(ERROR_SUCCESS);
  unsigned int size = call(nullptr, 0);
  CheckSystemCall(size != 0, L"ReadFirmwareTable (GetSystemFirmwareTable() failed)");
  std::vector<std::uint8_t> table;
  for (int read = 0; read < TableReads; ++read) {
    // The size is checked before each allocation, so an oversized answer is never allocated.
    if (size > MaxFirmwareTableSize)
      ThrowTooLarge(L"ReadFirmwareTable (the firmware table is larger than 16 MiB)");
    table.assign(size, 0);
    SetLastError(ERROR_SUCCESS);
    const unsigned int copied = call(table.data(), size);
    CheckSystemCall(copied != 0, L"ReadFirmwareTable (GetSystemFirmwareTable() failed)");
    // An answer no larger than the buffer means the table was copied. For example, if the size
    // first asked was 4000 and the call now answers 4100, the next round allocates 4100 bytes and
    // calls again.
    if (copied <= size) {
      table.resize(copied);
      return table;
    }
    size = copied; // the table grew since its size was asked
  }
  ThrowTooLarge(L"ReadFirmwareTable (the firmware table kept growing)");
}

std::vector<std::uint8_t> ReadRawSmbiosData() {
  return ReadFirmwareTable([](void* buffer, unsigned int size) -> unsigned int {
    return GetSystemFirmwareTable(RawSmbiosProvider, 0, buffer, size);
  });
}

SmbiosFacts ReadFirmwareFacts() {
  const std::vector<std::uint8_t> data = ReadRawSmbiosData();
  return ParseRawSmbiosData(data.data(), data.size());
}

} // namespace Native
} // namespace Tavrin
