#pragma once
// Results copied into a caller's buffer. Callers ask twice: with a null buffer to learn the size
// in bytes, then with a buffer of that size. The size needed is stored through required (when not
// null) on every call; the copy is made only when the buffer is there and large enough, else
// nothing is written and the result is HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER).

#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

// size bytes from source (a null source counts as 0 bytes).
long CopyBytesOut(const void* source, unsigned long size, unsigned char* buffer, unsigned long bufferSize,
                  unsigned long* required);
// The text with its terminator: (length + 1) * 2 bytes, or 0 for a null text.
long CopyTextOut(const wchar_t* text, wchar_t* buffer, unsigned long bufferSize, unsigned long* required);
// The multi-string form of the list (each string with its terminator, then one more zero
// character); sizes in bytes.
long WriteStringList(const std::vector<std::wstring>& list, unsigned char* buffer, unsigned long bufferSize,
                     unsigned long* required);

} // namespace Native
} // namespace Tavrin
