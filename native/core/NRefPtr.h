#pragma once
// A smart pointer holding one counted reference to an NRefCount-derived object. A null pointer
// means past the end of an enumeration, or nothing found.

#include <utility>

namespace Tavrin {
namespace Native {

template <class T> class NRefPtr {
public:
  NRefPtr() = default;
  NRefPtr(T* object) : pointer(object) { Acquire(); }
  NRefPtr(const NRefPtr& other) : pointer(other.pointer) { Acquire(); }
  NRefPtr(NRefPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
  ~NRefPtr() {
    if (pointer)
      pointer->Release();
  }

  // The new reference is taken before the old one is dropped, so assigning the pointer already
  // held is safe.
  NRefPtr& operator=(T* object) {
    T* old = pointer;
    pointer = object;
    Acquire();
    if (old)
      old->Release();
    return *this;
  }
  NRefPtr& operator=(const NRefPtr& other) { return *this = other.pointer; }
  NRefPtr& operator=(NRefPtr&& other) noexcept {
    if (this != &other) {
      T* old = std::exchange(pointer, std::exchange(other.pointer, nullptr));
      if (old)
        old->Release();
    }
    return *this;
  }

  bool IsNull() const { return pointer == nullptr; }
  T* Get() const { return pointer; }
  T* operator->() const { return pointer; }
  T& operator*() const { return *pointer; }

private:
  void Acquire() {
    if (pointer)
      pointer->AddRef();
  }

  T* pointer = nullptr;
};

} // namespace Native
} // namespace Tavrin
