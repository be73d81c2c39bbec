/*
 * Implements the destroy functions that the handle owners close with. Each runs its call inside
 * KeepingLastError and only traces a failure, so closing a handle never throws.
 */
#include "native/setup/SetupApiHandles.h"

#include "native/core/NUniqueHandleClose.h"
#include "native/core/Trace.h"
#include "native/setup/SetupApi.h"

namespace Tavrin {
namespace Native {

void DestroyDeviceInfoList(void* deviceInfoSet) noexcept {
  KeepingLastError([deviceInfoSet] {
    if (!SetupApi().SetupDiDestroyDeviceInfoList(deviceInfoSet))
      Trace(L"SetupDiDestroyDeviceInfoList failed : %lu\n", GetLastError());
  });
}

// The list is taken by value; the lambda reads its set, element and type for the single destroy
// call.
void DestroyDriverInfoList(DriverInfoList list) noexcept {
  KeepingLastError([&list] {
    if (!SetupApi().SetupDiDestroyDriverInfoList(list.set, list.device, list.driverType))
      Trace(L"SetupDiDestroyDriverInfoList failed, error 0x%08lX\n", GetLastError());
  });
}

} // namespace Native
} // namespace Tavrin
