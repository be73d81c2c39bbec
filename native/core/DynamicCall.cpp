#include "native/core/DynamicCall.h"

#include "native/core/Exception.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {
DynamicCall::Module Checked(HMODULE module) {
  if (!module)
    throw Win32Exception(static_cast<unsigned long>(ERROR_INVALID_HANDLE), nullptr);
  return module;
}
} // namespace

DynamicCall::DynamicCall(Module module) : module(Checked(module)) {}

DynamicCall::DynamicCall(const wchar_t* libraryName) : module(Checked(LoadLibraryW(libraryName))) {}

DynamicCall::~DynamicCall() { FreeLibrary(module); }

DynamicCall::Procedure DynamicCall::Find(const char* name) const {
  return reinterpret_cast<Procedure>(GetProcAddress(module, name));
}

} // namespace Native
} // namespace Tavrin
