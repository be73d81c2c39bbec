/*
 * Loads a library or takes over a given module, rejecting a null handle, and resolves exports
 * through one look-up shared by the member and static forms.
 */
#include "native/core/DynamicCall.h"

#include "native/core/Exception.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

// Turns a null handle, whether passed in or returned by LoadLibraryW, into Win32Exception with
// ERROR_INVALID_HANDLE, so a constructed object never holds an empty module.
DynamicCall::Module Checked(HMODULE module) {
  if (!module)
    throw Win32Exception(static_cast<unsigned long>(ERROR_INVALID_HANDLE), nullptr);
  return module;
}

// The one look-up of both forms; a null module or name finds nothing.
DynamicCall::Procedure LookUp(HMODULE module, const char* name) {
  if (!module || !name)
    return nullptr;
  return reinterpret_cast<DynamicCall::Procedure>(GetProcAddress(module, name));
}

} // namespace

DynamicCall::DynamicCall(Module module) : module(Checked(module)) {}

// Every load failure reports ERROR_INVALID_HANDLE, whatever the cause.
DynamicCall::DynamicCall(const wchar_t* libraryName) : module(Checked(LoadLibraryW(libraryName))) {}

DynamicCall::~DynamicCall() = default;

DynamicCall::Procedure DynamicCall::Find(const char* name) const { return LookUp(module.Get(), name); }

DynamicCall::Procedure DynamicCall::FindLoaded(const wchar_t* moduleName, const char* name) {
  // GetModuleHandleW neither loads the module nor adds a reference, so nothing needs freeing; a
  // null module name finds nothing.
  return LookUp(moduleName ? GetModuleHandleW(moduleName) : nullptr, name);
}

} // namespace Native
} // namespace Tavrin
