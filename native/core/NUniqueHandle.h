#pragma once
// The owner of one system handle: closes it when destroyed, moves but does not copy. A traits type
// names the handle's type, its empty value and the call that closes it, so each kind of handle
// takes one line below. The closing calls keep the thread's last error, so an owner that goes out
// of scope between a failed call and the GetLastError() that reports it changes nothing.

#include <cstdint>
#include <utility>

struct HKEY__;
struct HINSTANCE__;

namespace Tavrin {
namespace Native {

// Handle (a pointer type), Close (called for a non-empty handle only) and the empty value as its
// bits: 0 for the calls that fail with null, all bits set for those that fail with
// INVALID_HANDLE_VALUE.
template <class HandleType, void (*CloseFunction)(HandleType) noexcept, std::uintptr_t EmptyBits = 0>
struct NHandleTraits {
  using Handle = HandleType;
  static Handle Empty() noexcept { return reinterpret_cast<Handle>(EmptyBits); }
  static void Close(Handle handle) noexcept { CloseFunction(handle); }
};

template <class Traits> class NUniqueHandle {
public:
  using Handle = typename Traits::Handle;

  NUniqueHandle() noexcept = default;
  explicit NUniqueHandle(Handle adopted) noexcept : handle(adopted) {}
  ~NUniqueHandle() { Reset(); }
  NUniqueHandle(const NUniqueHandle&) = delete;
  NUniqueHandle& operator=(const NUniqueHandle&) = delete;
  NUniqueHandle(NUniqueHandle&& other) noexcept : handle(other.Release()) {}
  NUniqueHandle& operator=(NUniqueHandle&& other) noexcept {
    if (this != &other)
      Reset(other.Release());
    return *this;
  }

  Handle Get() const noexcept { return handle; }
  bool IsValid() const noexcept { return handle != Traits::Empty(); }
  explicit operator bool() const noexcept { return IsValid(); }

  // Closes the handle held (if any) and holds the new one.
  void Reset(Handle adopted = Traits::Empty()) noexcept {
    const Handle old = std::exchange(handle, adopted);
    if (old != Traits::Empty() && old != adopted)
      Traits::Close(old);
  }
  // Gives the handle up without closing it.
  Handle Release() noexcept { return std::exchange(handle, Traits::Empty()); }
  // Closes the handle held and gives the address of the empty one, for calls that return a handle
  // through a pointer (RegOpenKeyExW, for example).
  Handle* Put() noexcept {
    Reset();
    return &handle;
  }

private:
  Handle handle = Traits::Empty();
};

void CloseKernelHandle(void* handle) noexcept;       // CloseHandle
void CloseFindHandle(void* handle) noexcept;         // FindClose
void CloseRegistryKey(HKEY__* key) noexcept;         // RegCloseKey; predefined roots are left open
void FreeLoadedModule(HINSTANCE__* module) noexcept; // FreeLibrary
void FreeLocalMemory(void* memory) noexcept;         // LocalFree

constexpr std::uintptr_t AllBits = ~std::uintptr_t(0);

// One line per kind of handle.
using NKernelHandle = NUniqueHandle<NHandleTraits<void*, CloseKernelHandle>>;        // null when failed
using NFileHandle = NUniqueHandle<NHandleTraits<void*, CloseKernelHandle, AllBits>>; // CreateFileW
using NFindHandle = NUniqueHandle<NHandleTraits<void*, CloseFindHandle, AllBits>>;   // FindFirstFileW
using NRegistryKeyHandle = NUniqueHandle<NHandleTraits<HKEY__*, CloseRegistryKey>>;  // RegOpenKeyExW
using NOpenedKeyHandle =
    NUniqueHandle<NHandleTraits<HKEY__*, CloseRegistryKey, AllBits>>;               // NRegistryKey::Open
using NModuleHandle = NUniqueHandle<NHandleTraits<HINSTANCE__*, FreeLoadedModule>>; // LoadLibraryW
using NLocalMemory = NUniqueHandle<NHandleTraits<void*, FreeLocalMemory>>; // LocalAlloc, FormatMessageW
// The Setup API's owners are in native/setup/SetupApiHandles.h: they destroy through its table.

} // namespace Native
} // namespace Tavrin
