#pragma once
// Bounded concatenation onto a fixed wide-character buffer.

#include <cstddef>
#include <string_view>

namespace Tavrin {
namespace Native {

// Appends as much of the text as fits behind the buffer's current text. The capacity counts
// characters, terminator included: the result is never longer than capacity - 1 characters and is
// always terminated, and a text that does not fit is cut without any report. A capacity of 0 (or
// a null buffer) writes nothing. A buffer holding no terminator within its capacity is cut to
// capacity - 1 characters.
void AppendBounded(wchar_t* buffer, std::size_t capacity, std::wstring_view text);

} // namespace Native
} // namespace Tavrin
