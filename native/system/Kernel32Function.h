#pragma once
// A kernel32 function that older systems lack, looked up by name at run time; null when the
// system has none. kernel32.dll is mapped into every process, so it needs no load and no release.

#include <windows.h>

namespace Tavrin {
namespace Native {

template <class F> F Kernel32Function(const char* name) {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (!kernel32)
    return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(kernel32, name)));
}

} // namespace Native
} // namespace Tavrin
