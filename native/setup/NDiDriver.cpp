/*
 * Implements one driver of a driver list: its record, its detail, whether it is installed, and the
 * select, install and class-installer calls. Every platform call passes the owning list's set
 * handle and device data, so it acts on that list's device.
 */
#include "native/setup/NDiDriver.h"

#include "native/setup/ClassInstaller.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDeviceInstallParams.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiDriverDetail.h"
#include "native/setup/NDiRegDriver.h"
#include "native/setup/SetupApi.h"
#include "native/system/OSVersionRecord.h"

#include <cstring>
#include <cwchar>

namespace Tavrin {
namespace Native {

static_assert(sizeof(SP_DRVINFO_DATA_V2_W) == 1564 && sizeof(SP_DRVINFO_DATA_V1_W) == 1548,
              "the platform's driver records");

NDiDriver::NDiDriver(NDiDrivers* owner) : owner(owner) { Prepare(data); }

NDiDriver::~NDiDriver() = default;

void NDiDriver::Prepare(SP_DRVINFO_DATA_V2_W& data) {
  std::memset(&data, 0, sizeof(data));
  // The record is always the larger version 2 layout, so the version 1 size that non-NT platforms
  // expect also fits within it.
  data.cbSize = OSVersion().IsWinNT ? sizeof(SP_DRVINFO_DATA_V2_W) : sizeof(SP_DRVINFO_DATA_V1_W);
}

std::wstring NDiDriver::Description() const {
  return std::wstring(data.Description, wcsnlen(data.Description, LINE_LEN));
}

NRefPtr<NDiDriverDetail> NDiDriver::Detail() {
  NRefPtr<NDiDriverDetail> detail = new NDiDriverDetail(this);
  // A detail whose IsValid is false is dropped and null is returned. Exceptions from reading the
  // detail still pass through.
  return detail->IsValid() ? detail : NRefPtr<NDiDriverDetail>();
}

bool NDiDriver::IsInstalled(DWORD scope, DWORD hardwareProfile) {
  const NDiRegDriver mine(this);
  // A compatible list belongs to one device, so only that device's driver key is checked. A class
  // list checks every device of the set and stops at the first match.
  if (owner->IsCompatibleList())
    return NDiRegDriver(owner->Device(), scope, hardwareProfile).Matches(mine);
  NDiDevices* set = owner->Devices();
  for (const NRefPtr<NDiDevice>& device : set->Devices()) {
    if (NDiRegDriver(device.Get(), scope, hardwareProfile).Matches(mine))
      return true;
  }
  return false;
}

bool NDiDriver::Select() {
  return SetupApi().SetupDiSetSelectedDriverW(owner->SetHandle(), owner->DeviceData(), Data()) != FALSE;
}

bool NDiDriver::Deselect() {
  // A null driver record clears the device's selected driver.
  return SetupApi().SetupDiSetSelectedDriverW(owner->SetHandle(), owner->DeviceData(), nullptr) != FALSE;
}

bool NDiDriver::Install() {
  return NDiDeviceInstallParams::CallDeliveringMessages([&] {
           return SetupApi().SetupDiInstallDevice(owner->SetHandle(), owner->DeviceData());
         }) != FALSE;
}

void NDiDriver::SetClassInstallParams(const IClassInstallParams& params) {
  ClassInstaller::SetParams(owner->SetHandle(), owner->DeviceData(), params);
}

bool NDiDriver::CallClassInstaller(DI_FUNCTION function, bool quiet) {
  return ClassInstaller::Call(function, owner->SetHandle(), owner->DeviceData(), quiet);
}

bool NDiDriver::ApplyClassInstallParams(const IClassInstallParams& params, bool quiet) {
  return ClassInstaller::Apply(owner->SetHandle(), owner->DeviceData(), params, quiet);
}

} // namespace Native
} // namespace Tavrin
