/*
 * Reads and writes the install parameter record of one driver through the Setup API. The record is
 * addressed by three things: the owning list's set handle, the list's device record (null for a
 * set's own list) and the driver's own record. The constructor reads once, and Set writes back
 * whatever the caller changed in params.
 */
#include "native/setup/NDiDriverInstallParams.h"

#include "native/setup/NDiDriver.h"
#include "native/setup/SetupApi.h"

#include <cstring>

namespace Tavrin {
namespace Native {

static_assert(sizeof(SP_DRVINSTALL_PARAMS) == 20, "the platform's driver install parameter record");

NDiDriverInstallParams::NDiDriverInstallParams(NDiDriver* driver) : driver(driver) {
  // Zeroed, with cbSize set before the first read, so a failing Get leaves a record holding only
  // its size.
  std::memset(&params, 0, sizeof(params));
  params.cbSize = sizeof(params);
  Get();
}

NDiDriverInstallParams::~NDiDriverInstallParams() = default;

bool NDiDriverInstallParams::Get() {
  NDiDrivers* list = driver->Owner();
  return SetupApi().SetupDiGetDriverInstallParamsW(list->SetHandle(), list->DeviceData(), driver->Data(),
                                                   &params) != FALSE;
}

bool NDiDriverInstallParams::Set() {
  NDiDrivers* list = driver->Owner();
  return SetupApi().SetupDiSetDriverInstallParamsW(list->SetHandle(), list->DeviceData(), driver->Data(),
                                                   &params) != FALSE;
}

} // namespace Native
} // namespace Tavrin
