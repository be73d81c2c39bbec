#pragma once
// Shared by the closing calls of NUniqueHandle: a close that keeps the thread's last error.

#include <windows.h>

namespace Tavrin {
namespace Native {

template <class Call> void KeepingLastError(Call call) noexcept {
  const DWORD error = GetLastError();
  call();
  SetLastError(error);
}

} // namespace Native
} // namespace Tavrin
