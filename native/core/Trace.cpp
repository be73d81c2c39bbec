#include "native/core/Trace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace Tavrin {
namespace Native {

void Trace(const wchar_t* format, ...) {
#ifdef NDEBUG
  (void)format;
#else
  // The C runtime's own formatter: %s in a wide format is a wide text, as callers expect.
  wchar_t line[1024];
  va_list args;
  va_start(args, format);
  _vsnwprintf(line, 1023, format, args);
  va_end(args);
  line[1023] = L'\0';
  OutputDebugStringW(line);
#endif
}

} // namespace Native
} // namespace Tavrin
