#pragma once
// The intrusive reference count of shared objects. An object is made with new, handed at once to
// an NRefPtr, and deletes itself when the last holder releases it.

#include <atomic>
#include <cstdint>

namespace Tavrin {
namespace Native {

class NRefCount {
public:
  NRefCount() = default;
  virtual ~NRefCount() = default;
  NRefCount(const NRefCount&) = delete;
  NRefCount& operator=(const NRefCount&) = delete;

  // Both change the 16-bit count atomically and return the new count. The thread that brings it
  // to 0 deletes the object through its virtual destructor.
  unsigned AddRef();
  unsigned Release();

  unsigned RefCount() const { return count.load(); }

private:
  std::atomic<uint16_t> count{0};
};

} // namespace Native
} // namespace Tavrin
