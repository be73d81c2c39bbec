#pragma once
// Questions about the running Windows version, asked of the system afresh on every call.

#include <cstddef>
#include <string>

namespace Tavrin {
namespace Native {

class OSServices {
public:
  // Appends the display text of the running version (see OSDisplayText) to the buffer's text; the
  // capacity counts characters, terminator included, and the text is cut at the buffer's end.
  // Throws PreconditionException, with nothing appended, when GetVersionExW fails.
  static void GetOSDisplayString(wchar_t* buffer, std::size_t capacity);

  // The answers are Windows BOOLs (int).
  // Exactly version 6.0 and a workstation.
  static int IsWindowsVista();
  // IsWindowsVista, on a native x86 processor.
  static int IsWindowsVista32Bit();
  // Exactly version 5.1.
  static int IsWindowsXP();
};

} // namespace Native
} // namespace Tavrin
