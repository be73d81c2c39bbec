/*
 * Reads processor facts from the system. Newer kernel32 calls are looked up at run time, and
 * GetSystemInfo is the fallback when a call is missing. ReadSystemInfo is the shared source for
 * both the architecture and the fallback processor count.
 */
#include "native/system/NativeSystemInfo.h"

#include "native/core/DynamicCall.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

using GetNativeSystemInfoFunction = void(WINAPI*)(SYSTEM_INFO*);
using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, BOOL*);
using GetActiveProcessorCountFunction = DWORD(WINAPI*)(WORD);

SYSTEM_INFO ReadSystemInfo(bool native) {
  SYSTEM_INFO info{};
  // When native is false the lookup is skipped, so GetSystemInfo answers with this process's own
  // view.
  auto getNativeSystemInfo =
      native ? Kernel32Function<GetNativeSystemInfoFunction>("GetNativeSystemInfo") : nullptr;
  if (getNativeSystemInfo)
    getNativeSystemInfo(&info);
  else
    GetSystemInfo(&info);
  return info;
}

} // namespace

unsigned short ReadProcessorArchitecture(bool native) {
  return ReadSystemInfo(native).wProcessorArchitecture;
}

bool RunsUnderWow64() {
  auto isWow64Process = Kernel32Function<IsWow64ProcessFunction>("IsWow64Process");
  BOOL wow64 = FALSE;
  // Short-circuits: a missing call or a failed call gives false before wow64 is read.
  return isWow64Process && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

unsigned long ReadProcessorCount() {
  auto activeProcessorCount = Kernel32Function<GetActiveProcessorCountFunction>("GetActiveProcessorCount");
  if (activeProcessorCount) {
    const DWORD count = activeProcessorCount(ALL_PROCESSOR_GROUPS);
    // A zero count is taken as no answer and falls through to the native system information.
    if (count)
      return count;
  }
  return ReadSystemInfo(true).dwNumberOfProcessors;
}

} // namespace Native
} // namespace Tavrin
