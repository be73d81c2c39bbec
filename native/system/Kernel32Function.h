#pragma once
// A function of a system module that older systems lack, looked up by name at run time; null when
// the system has none. kernel32.dll and ntdll.dll are mapped into every process, so they need no
// load and no release.

#include <windows.h>

namespace Tavrin {
namespace Native {

template <class F> F MappedModuleFunction(const wchar_t* moduleName, const char* name) {
  HMODULE module = GetModuleHandleW(moduleName);
  if (!module)
    return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

template <class F> F Kernel32Function(const char* name) {
  return MappedModuleFunction<F>(L"kernel32.dll", name);
}

template <class F> F NtdllFunction(const char* name) { return MappedModuleFunction<F>(L"ntdll.dll", name); }

} // namespace Native
} // namespace Tavrin
