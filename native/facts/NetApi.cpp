#include "native/facts/NetApi.h"

#include "native/core/NUniqueHandleClose.h"

namespace Tavrin {
namespace Native {

namespace {

NetApiTable RealNetApi() {
  NetApiTable table;
  table.NetGetJoinInformation = ::NetGetJoinInformation;
  table.NetApiBufferFree = ::NetApiBufferFree;
  return table;
}

NetApiTable& CurrentNetApi() {
  static NetApiTable table = RealNetApi();
  return table;
}

} // namespace

const NetApiTable& NetApi() { return CurrentNetApi(); }

NetApiOverride::NetApiOverride() { CurrentNetApi() = RealNetApi(); }

NetApiOverride::~NetApiOverride() { CurrentNetApi() = RealNetApi(); }

NetApiTable& NetApiOverride::Table() { return CurrentNetApi(); }

void FreeNetApiBuffer(void* buffer) noexcept {
  KeepingLastError([buffer] { NetApi().NetApiBufferFree(buffer); });
}

} // namespace Native
} // namespace Tavrin
