/*
 * Fills the table with the real netapi32 entries, and frees network-management buffers through the
 * table in use without disturbing the thread's last error.
 */
#include "native/facts/NetApi.h"

#include "native/core/NUniqueHandleClose.h"

namespace Tavrin {
namespace Native {

NetApiTable NetApiTable::Real() {
  NetApiTable table;
  TAVRIN_REAL_CALL(table, NetGetJoinInformation);
  TAVRIN_REAL_CALL(table, NetApiBufferFree);
  return table;
}

void FreeNetApiBuffer(void* buffer) noexcept {
  KeepingLastError([buffer] { NetApi().NetApiBufferFree(buffer); });
}

} // namespace Native
} // namespace Tavrin
