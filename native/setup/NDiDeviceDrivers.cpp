// The driver lists of sets and devices.

#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiDrivers.h"
#include "native/setup/SetupApi.h"
#include "native/setup/SetupApiError.h"

namespace Tavrin {
namespace Native {

NRefPtr<NDiDrivers> NDiDevices::BuildDriverList() {
  SetLastError(ERROR_SUCCESS);
  if (!SetupApi().SetupDiBuildDriverInfoList(handle, nullptr, SPDIT_CLASSDRIVER))
    ThrowLastSetupApiError();
  return new NDiDrivers(this, nullptr, SPDIT_CLASSDRIVER);
}

NRefPtr<NDiDrivers> NDiDevice::BuildDriverList(bool classDrivers) {
  // The class drivers of this device: the list is built for the device's own record, so the
  // list object enumerates exactly what was built.
  const DWORD driverType = classDrivers ? SPDIT_CLASSDRIVER : SPDIT_COMPATDRIVER;
  if (!SetupApi().SetupDiBuildDriverInfoList(SetHandle(), &data, driverType))
    return NRefPtr<NDiDrivers>();
  return new NDiDrivers(Owner(), this, driverType);
}

} // namespace Native
} // namespace Tavrin
