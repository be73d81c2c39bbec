// The closing calls of the kernel's and the registry's handles.
#include "native/core/NUniqueHandle.h"
#include "native/core/NUniqueHandleClose.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

// The predefined roots form one range of reserved values, from HKEY_CLASSES_ROOT to HKEY_DYN_DATA,
// compared here as integers.
bool IsPredefinedRoot(HKEY key) {
  const auto bits = reinterpret_cast<std::uintptr_t>(key);
  return bits >= reinterpret_cast<std::uintptr_t>(HKEY_CLASSES_ROOT) &&
         bits <= reinterpret_cast<std::uintptr_t>(HKEY_DYN_DATA);
}

} // namespace

void CloseKernelHandle(void* handle) noexcept {
  // KeepingLastError puts the thread's error back after the close, whether or not the close
  // succeeded.
  KeepingLastError([handle] { CloseHandle(handle); });
}

void CloseFindHandle(void* handle) noexcept {
  KeepingLastError([handle] { FindClose(handle); });
}

void CloseRegistryKey(HKEY__* key) noexcept {
  // Predefined roots and the all-bits value are never passed to RegCloseKey.
  if (IsPredefinedRoot(key) || key == reinterpret_cast<HKEY>(AllBits))
    return;
  KeepingLastError([key] { RegCloseKey(key); });
}

void FreeLoadedModule(HINSTANCE__* module) noexcept {
  KeepingLastError([module] { FreeLibrary(module); });
}

void FreeLocalMemory(void* memory) noexcept {
  KeepingLastError([memory] { LocalFree(memory); });
}

} // namespace Native
} // namespace Tavrin
