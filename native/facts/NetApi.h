#pragma once
// The network-management calls of the identity reader, behind one table. Wine answers
// NetGetJoinInformation with a fixed workgroup ("Workgroup"), so a domain member, an unjoined
// computer and a failure can be shown only with scripted answers. Product code calls through
// NetApi() and cannot change it; a test replaces entries with a NetApiOverride.
//
// To add a call, add an entry named after the platform function and assign it by name in
// NetApiTable::Real().

#include "native/core/CallTable.h"
#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <lmcons.h>

#include <lmapibuf.h>
#include <lmjoin.h>

namespace Tavrin {
namespace Native {

struct NetApiTable {
  // The real imports of netapi32.dll.
  static NetApiTable Real();

  decltype(&::NetGetJoinInformation) NetGetJoinInformation = nullptr;
  decltype(&::NetApiBufferFree) NetApiBufferFree = nullptr;
};

// The table in use; read-only.
inline const NetApiTable& NetApi() { return CallTable<NetApiTable>::Calls(); }

// For tests: the entries of its Table() may be replaced while it lives (see ScopedCallOverride).
using NetApiOverride = ScopedCallOverride<NetApiTable>;

// NetApiBufferFree through the table, keeping the thread's last error.
void FreeNetApiBuffer(void* buffer) noexcept;
// A buffer a network-management call allocated.
using NNetApiBuffer = NUniqueHandle<NHandleTraits<void*, FreeNetApiBuffer>>;

} // namespace Native
} // namespace Tavrin
