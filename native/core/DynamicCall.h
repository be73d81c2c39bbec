#pragma once
// Run-time look-ups of library functions: DynamicCall owns a module it loads (or takes over) and
// frees it when destroyed; FindLoaded and Kernel32Function look in a module the process has mapped
// already, without loading or freeing anything. Both go through one look-up.

#include "native/core/NUniqueHandle.h"

struct HINSTANCE__;

namespace Tavrin {
namespace Native {

class DynamicCall {
public:
  using Module = HINSTANCE__*;
  using Procedure = void (*)();

  // Takes over a module the caller loaded. A null module throws Win32Exception (code 0x80070006).
  explicit DynamicCall(Module module);
  // Loads the library; any failure throws Win32Exception (code 0x80070006).
  explicit DynamicCall(const wchar_t* libraryName);
  virtual ~DynamicCall();
  DynamicCall(const DynamicCall&) = delete;
  DynamicCall& operator=(const DynamicCall&) = delete;

  Module Handle() const { return module.Get(); }

  // The address of an exported function, or null when the module has none of that name.
  Procedure Find(const char* name) const;
  template <class F> F Find(const char* name) const { return reinterpret_cast<F>(Find(name)); }

  // The address of an exported function of a module mapped into the process already (kernel32.dll
  // always is), or null when the module is not mapped or has no function of that name.
  static Procedure FindLoaded(const wchar_t* moduleName, const char* name);
  template <class F> static F FindLoaded(const wchar_t* moduleName, const char* name) {
    return reinterpret_cast<F>(FindLoaded(moduleName, name));
  }

private:
  // Never empty in a constructed object; freed with it.
  NModuleHandle module;
};

// A kernel32 function that older systems lack, looked up by name; null when the system has none.
template <class F> F Kernel32Function(const char* name) {
  return DynamicCall::FindLoaded<F>(L"kernel32.dll", name);
}

} // namespace Native
} // namespace Tavrin
