/*
 * Sizes and writes the multi-string form; WriteMultiString writes exactly MultiStringSize(list)
 * bytes, so the buffer is sized with the one before the other runs.
 */
#include "native/text/MultiString.h"

#include <cstring>

namespace Tavrin {
namespace Native {

unsigned long MultiStringSize(const std::vector<std::wstring>& list) {
  // Starts with one character for the closing zero: {"ab", "c"} gives 2 + 6 + 4 = 12 bytes.
  unsigned long size = sizeof(wchar_t);
  for (const std::wstring& text : list)
    size += static_cast<unsigned long>((text.size() + 1) * sizeof(wchar_t));
  return size;
}

void WriteMultiString(const std::vector<std::wstring>& list, unsigned char* buffer) {
  for (const std::wstring& text : list) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    std::memcpy(buffer, text.c_str(), bytes);
    buffer += bytes;
  }
  const wchar_t last = 0;
  std::memcpy(buffer, &last, sizeof(last));
}

} // namespace Native
} // namespace Tavrin
