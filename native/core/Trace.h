#pragma once
// The library's debug trace: a printf-style wide format (with the C runtime's wide conventions,
// %s is a wide text). Writes to the debugger in debug builds and nothing in release builds.

namespace Tavrin {
namespace Native {

void Trace(const wchar_t* format, ...);

} // namespace Native
} // namespace Tavrin
