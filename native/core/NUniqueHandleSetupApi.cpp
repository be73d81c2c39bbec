/*
 * The closing call of device information sets, made without changing the thread's last error.
 */
#include "native/core/NUniqueHandle.h"
#include "native/core/NUniqueHandleClose.h"

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

void DestroyDeviceInfoSet(void* deviceInfoSet) noexcept {
  KeepingLastError([deviceInfoSet] { SetupDiDestroyDeviceInfoList(deviceInfoSet); });
}

} // namespace Native
} // namespace Tavrin
