#pragma once
// The network-management calls of the identity reader, behind one table. Wine answers
// NetGetJoinInformation with a fixed workgroup ("Workgroup"), so a domain member, an unjoined
// computer and a failure can be shown only with scripted answers. Product code calls through
// NetApi() and never changes it; a test replaces entries with a NetApiOverride.
//
// To add a call, add a member named after the platform function and assign it by name in
// NetApi.cpp.

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <lmcons.h>

#include <lmapibuf.h>
#include <lmjoin.h>

namespace Tavrin {
namespace Native {

struct NetApiTable {
  decltype(&::NetGetJoinInformation) NetGetJoinInformation = nullptr;
  decltype(&::NetApiBufferFree) NetApiBufferFree = nullptr;
};

// The table in use: the real imports of netapi32.dll, unless a NetApiOverride is alive.
const NetApiTable& NetApi();

// For tests: the table's entries may be replaced while the override lives; when it ends, every
// entry is the real import again. One override at a time, on one thread, while no reader runs.
class NetApiOverride {
public:
  NetApiOverride();
  ~NetApiOverride();
  NetApiOverride(const NetApiOverride&) = delete;
  NetApiOverride& operator=(const NetApiOverride&) = delete;

  // The entries to replace.
  NetApiTable& Table();
};

// NetApiBufferFree through the table, keeping the thread's last error.
void FreeNetApiBuffer(void* buffer) noexcept;
// A buffer a network-management call allocated.
using NNetApiBuffer = NUniqueHandle<NHandleTraits<void*, FreeNetApiBuffer>>;

} // namespace Native
} // namespace Tavrin
