#pragma once
// The owner of one COM interface reference: Release when destroyed or reset, AddRef when copied.

#include <utility>

namespace Tavrin {
namespace Native {

template <class Interface> class NComPtr {
public:
  NComPtr() noexcept = default;
  // Adopts a reference the caller owns (no AddRef).
  explicit NComPtr(Interface* adopted) noexcept : pointer(adopted) {}
  ~NComPtr() { Reset(); }
  NComPtr(const NComPtr& other) noexcept : pointer(other.pointer) {
    if (pointer)
      pointer->AddRef();
  }
  NComPtr& operator=(const NComPtr& other) noexcept {
    if (other.pointer)
      other.pointer->AddRef();
    Reset(other.pointer);
    return *this;
  }
  NComPtr(NComPtr&& other) noexcept : pointer(other.Detach()) {}
  NComPtr& operator=(NComPtr&& other) noexcept {
    if (this != &other)
      Reset(other.Detach());
    return *this;
  }

  Interface* Get() const noexcept { return pointer; }
  Interface* operator->() const noexcept { return pointer; }
  explicit operator bool() const noexcept { return pointer != nullptr; }

  // Releases the reference held (if any) and adopts the new one.
  void Reset(Interface* adopted = nullptr) noexcept {
    Interface* old = std::exchange(pointer, adopted);
    if (old)
      old->Release();
  }
  // Gives the reference up without releasing it.
  Interface* Detach() noexcept { return std::exchange(pointer, nullptr); }
  // Releases the reference held and gives the address of the empty pointer, for calls that return
  // an interface through a pointer; PutVoid for those that take void** (CoCreateInstance,
  // QueryInterface).
  Interface** Put() noexcept {
    Reset();
    return &pointer;
  }
  void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

private:
  Interface* pointer = nullptr;
};

} // namespace Native
} // namespace Tavrin
