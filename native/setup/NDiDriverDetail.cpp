/*
 * Reads a driver's detail block from the platform into an owned buffer, in two calls. The first
 * call asks only for the size. The second fills a zero-filled buffer of that size plus one spare
 * character. The accessors read the texts in place and answer an empty text when no buffer is
 * held. CompatibleIds checks the block's offsets against the stored size before it copies
 * anything.
 */
#include "native/setup/NDiDriverDetail.h"

#include "native/registry/NRegistryValue.h"
#include "native/setup/NDiDriver.h"
#include "native/setup/SetupApi.h"
#include "native/setup/SetupApiError.h"

#include <windows.h>

#include <setupapi.h>

#include <cstddef>
#include <cwchar>
#include <new>

namespace Tavrin {
namespace Native {

namespace {

static_assert(sizeof(SP_DRVINFO_DETAIL_DATA_W) == 1570 &&
                  offsetof(SP_DRVINFO_DETAIL_DATA_W, HardwareID) == 1568,
              "the platform's driver detail record");

const wchar_t Empty[] = L"";
const DWORD MaxRecordSize = 1024 * 1024;

} // namespace

NDiDriverDetail::NDiDriverDetail(NDiDriver* driver) {
  NDiDrivers* list = driver->Owner();
  DWORD required = 0;
  SetLastError(ERROR_SUCCESS);
  // The first call passes no buffer. ERROR_INSUFFICIENT_BUFFER is the expected answer and only
  // sets required; any other failure throws.
  if (!SetupApi().SetupDiGetDriverInfoDetailW(list->SetHandle(), list->DeviceData(), driver->Data(), nullptr,
                                              0, &required)) {
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER)
      ThrowSetupApiError(error);
  }
  // At least the fixed part, and one zero character beyond what the platform fills, so the last
  // text of the block is always terminated.
  if (required < sizeof(SP_DRVINFO_DETAIL_DATA_W))
    required = sizeof(SP_DRVINFO_DETAIL_DATA_W);
  // No detail record comes near this; a size beyond it is not trusted with an allocation.
  if (required > MaxRecordSize)
    ThrowSetupApiError(ERROR_INVALID_DATA);
  size = required;
  // The trailing () zero-fills all of size plus the spare wchar_t.
  buffer.reset(new unsigned char[size + sizeof(wchar_t)]());
  auto* detail = reinterpret_cast<SP_DRVINFO_DETAIL_DATA_W*>(buffer.get());
  // cbSize takes the fixed record size, not the buffer size; the buffer size is passed separately
  // as the length.
  detail->cbSize = sizeof(SP_DRVINFO_DETAIL_DATA_W);
  SetLastError(ERROR_SUCCESS);
  if (!SetupApi().SetupDiGetDriverInfoDetailW(list->SetHandle(), list->DeviceData(), driver->Data(), detail,
                                              size, nullptr)) {
    const DWORD error = GetLastError();
    buffer.reset();
    size = 0;
    ThrowSetupApiError(error);
  }
  // Each fixed array is cut at its last character, so a text that fills a whole array still ends
  // within it.
  detail->SectionName[LINE_LEN - 1] = L'\0';
  detail->InfFileName[MAX_PATH - 1] = L'\0';
  detail->DrvDescription[LINE_LEN - 1] = L'\0';
}

NDiDriverDetail::~NDiDriverDetail() = default;

const wchar_t* NDiDriverDetail::InfFileName() const {
  return buffer ? reinterpret_cast<const SP_DRVINFO_DETAIL_DATA_W*>(buffer.get())->InfFileName : Empty;
}

const wchar_t* NDiDriverDetail::SectionName() const {
  return buffer ? reinterpret_cast<const SP_DRVINFO_DETAIL_DATA_W*>(buffer.get())->SectionName : Empty;
}

const wchar_t* NDiDriverDetail::HardwareId() const {
  return buffer ? reinterpret_cast<const SP_DRVINFO_DETAIL_DATA_W*>(buffer.get())->HardwareID : Empty;
}

NRegistryValue NDiDriverDetail::CompatibleIds() const {
  NRegistryValue ids;
  if (!buffer)
    return ids;
  const auto* detail = reinterpret_cast<const SP_DRVINFO_DETAIL_DATA_W*>(buffer.get());
  const unsigned long long first = detail->CompatIDsOffset;
  const unsigned long long length = detail->CompatIDsLength;
  // The offset and length count characters from HardwareID, so they are scaled to bytes and added
  // to HardwareID's offset. For example, offset 10 and length 5 end 30 bytes past it. The 64-bit
  // arithmetic stops large values from wrapping before the comparison with size.
  const unsigned long long end =
      offsetof(SP_DRVINFO_DETAIL_DATA_W, HardwareID) + (first + length) * sizeof(wchar_t);
  // An empty list, or one that reaches past what was allocated and filled, gives an empty value.
  if (length == 0 || end > size)
    return ids;
  ids.Assign(REG_MULTI_SZ, reinterpret_cast<const BYTE*>(detail->HardwareID + first),
             static_cast<DWORD>(length * sizeof(wchar_t)));
  return ids;
}

bool NDiDriverDetail::SameAs(const NDiDriverDetail& other) const {
  // Equal only when INF file, section and hardware id all match regardless of case. A detail
  // without a buffer compares as three empty texts.
  return _wcsicmp(InfFileName(), other.InfFileName()) == 0 &&
         _wcsicmp(SectionName(), other.SectionName()) == 0 && _wcsicmp(HardwareId(), other.HardwareId()) == 0;
}

} // namespace Native
} // namespace Tavrin
