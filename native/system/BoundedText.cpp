/*
 * Appends wide text onto a fixed buffer, cutting the text to fit and always leaving a terminator.
 */
#include "native/system/BoundedText.h"

#include <algorithm>

namespace Tavrin {
namespace Native {

void AppendBounded(wchar_t* buffer, std::size_t capacity, std::wstring_view text) {
  if (!buffer || capacity == 0)
    return;
  std::size_t length = 0;
  // At most capacity characters are scanned, so an unterminated buffer is never read past its end.
  while (length < capacity && buffer[length] != L'\0')
    ++length;
  if (length == capacity) {
    buffer[capacity - 1] = L'\0';
    return;
  }
  // Example: with capacity 8 and length 5 there is room for 2 characters, so "abcd" copies "ab"
  // and the terminator lands at index 7.
  const std::size_t count = std::min(text.size(), capacity - 1 - length);
  text.copy(buffer + length, count);
  buffer[length + count] = L'\0';
}

} // namespace Native
} // namespace Tavrin
