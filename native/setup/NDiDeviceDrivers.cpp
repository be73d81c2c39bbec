// The driver lists of sets and devices.

#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiDrivers.h"
#include "native/setup/SetupApiError.h"

namespace Tavrin {
namespace Native {

NRefPtr<NDiDrivers> NDiDevices::BuildDriverList() {
  SetLastError(ERROR_SUCCESS);
  NRefPtr<NDiDrivers> list = NDiDrivers::Build(this, nullptr, SPDIT_CLASSDRIVER);
  if (list.IsNull())
    ThrowLastSetupApiError();
  return list;
}

NRefPtr<NDiDrivers> NDiDevice::BuildDriverList(bool classDrivers) {
  // The class drivers of this device: the list is built for the device's own record, so the
  // list object enumerates exactly what was built.
  return NDiDrivers::Build(Owner(), this, classDrivers ? SPDIT_CLASSDRIVER : SPDIT_COMPATDRIVER);
}

} // namespace Native
} // namespace Tavrin
