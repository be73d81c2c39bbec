/*
 * Converts with the Windows code-page calls in two passes. The first pass asks for the output
 * length, and the second writes into a string of exactly that length. Empty input returns at once,
 * so neither call is made with a zero length.
 */
#include "native/text/Utf8.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace {

// The conversion calls take int lengths; no text of an inventory comes near this.
int CheckedLength(size_t length) {
  // A quarter of INT_MAX leaves room for the output length as well, since one wide character
  // becomes at most three UTF-8 bytes.
  if (length > INT_MAX / 4)
    throw std::length_error("text too long to convert");
  return static_cast<int>(length);
}

} // namespace

std::string ToUtf8(const std::wstring& text) {
  if (text.empty())
    return std::string();
  const int wide = CheckedLength(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, &result[0], bytes, nullptr, nullptr);
  return result;
}

std::string ToUtf8(const wchar_t* text) { return text ? ToUtf8(std::wstring(text)) : std::string(); }

std::wstring FromUtf8(const std::string& text) {
  if (text.empty())
    return std::wstring();
  const int bytes = CheckedLength(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
  std::wstring result(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, &result[0], wide);
  return result;
}

size_t Utf8Length(const std::string& text) {
  size_t count = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx): "é" is C3 A9, one lead byte, so
  // it counts as 1.
  for (unsigned char byte : text)
    if ((byte & 0xC0) != 0x80)
      ++count;
  return count;
}
