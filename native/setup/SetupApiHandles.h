#pragma once
// The owners of the Setup API's handles: device information sets and driver lists. Both are
// destroyed through the Setup API table (SetupApi()), so that tests see every destroy, and keep
// the thread's last error; a destroy that fails goes to the trace, never out of the owner.

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

// SetupDiDestroyDeviceInfoList through the table.
void DestroyDeviceInfoList(void* deviceInfoSet) noexcept;
// SetupDiGetClassDevsW, SetupDiCreateDeviceInfoList: INVALID_HANDLE_VALUE when failed.
using NDeviceInfoSetHandle = NUniqueHandle<NHandleTraits<void*, DestroyDeviceInfoList, AllBits>>;

// One driver list the platform holds: that of a device element of a set, or of the set itself
// when device is null, of one type (SPDIT_CLASSDRIVER or SPDIT_COMPATDRIVER).
struct DriverInfoList {
  HDEVINFO set = INVALID_HANDLE_VALUE;
  SP_DEVINFO_DATA* device = nullptr;
  DWORD driverType = 0;

  friend bool operator==(const DriverInfoList& a, const DriverInfoList& b) {
    return a.set == b.set && a.device == b.device && a.driverType == b.driverType;
  }
  friend bool operator!=(const DriverInfoList& a, const DriverInfoList& b) { return !(a == b); }
};

// SetupDiDestroyDriverInfoList through the table.
void DestroyDriverInfoList(DriverInfoList list) noexcept;
struct DriverInfoListTraits {
  using Handle = DriverInfoList;
  static Handle Empty() noexcept { return DriverInfoList(); }
  static void Close(Handle list) noexcept { DestroyDriverInfoList(list); }
};
// SetupDiBuildDriverInfoList: the list of the set, element and type it was built for.
using NDriverInfoListHandle = NUniqueHandle<DriverInfoListTraits>;

} // namespace Native
} // namespace Tavrin
