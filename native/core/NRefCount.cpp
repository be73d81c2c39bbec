/*
 * Counts holders atomically and deletes the object when the count falls to zero.
 */
#include "native/core/NRefCount.h"

namespace Tavrin {
namespace Native {

unsigned NRefCount::AddRef() { return static_cast<uint16_t>(count.fetch_add(1) + 1); }

unsigned NRefCount::Release() {
  // fetch_sub returns the old count, so one less is the new count.
  const uint16_t remaining = static_cast<uint16_t>(count.fetch_sub(1) - 1);
  if (remaining == 0)
    delete this;
  return remaining;
}

} // namespace Native
} // namespace Tavrin
