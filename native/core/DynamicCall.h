#pragma once
// The owner of a dynamically loaded module: loads (or takes over) a module and frees it when
// destroyed.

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

  Module Handle() const { return module; }

  // The address of an exported function, or null when the module has none of that name.
  Procedure Find(const char* name) const;
  template <class F> F Find(const char* name) const { return reinterpret_cast<F>(Find(name)); }

private:
  Module module;
};

} // namespace Native
} // namespace Tavrin
