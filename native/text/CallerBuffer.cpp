/*
 * Implements the two-call buffer protocol. Each function first works out how many bytes it needs.
 * Fits then stores that count and checks the buffer, and the copy runs only after that check
 * passes.
 */
#include "native/text/CallerBuffer.h"

#include "native/text/MultiString.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {
// Reports the size and tells whether the buffer can take it.
bool Fits(unsigned long needed, const void* buffer, unsigned long bufferSize, unsigned long* required) {
  if (required)
    *required = needed;
  // A null buffer never fits, even when 0 bytes are needed, so a null source with a null buffer
  // still gives InsufficientBuffer.
  return buffer && bufferSize >= needed;
}

const HRESULT InsufficientBuffer = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
} // namespace

long CopyBytesOut(const void* source, unsigned long size, unsigned char* buffer, unsigned long bufferSize,
                  unsigned long* required) {
  // A null source needs 0 bytes, so any non-null buffer succeeds and nothing is copied.
  const unsigned long needed = source ? size : 0;
  if (!Fits(needed, buffer, bufferSize, required))
    return InsufficientBuffer;
  if (needed)
    std::memcpy(buffer, source, needed);
  return S_OK;
}

long CopyTextOut(const wchar_t* text, wchar_t* buffer, unsigned long bufferSize, unsigned long* required) {
  // The terminator is counted: "abc" needs (3 + 1) * 2 = 8 bytes.
  const unsigned long needed =
      text ? static_cast<unsigned long>((std::wcslen(text) + 1) * sizeof(wchar_t)) : 0;
  if (!Fits(needed, buffer, bufferSize, required))
    return InsufficientBuffer;
  if (needed)
    std::memcpy(buffer, text, needed);
  return S_OK;
}

long WriteStringList(const std::vector<std::wstring>& list, unsigned char* buffer, unsigned long bufferSize,
                     unsigned long* required) {
  // An empty list still needs 2 bytes, for the lone closing zero.
  if (!Fits(MultiStringSize(list), buffer, bufferSize, required))
    return InsufficientBuffer;
  WriteMultiString(list, buffer);
  return S_OK;
}

} // namespace Native
} // namespace Tavrin
