// The class-installer calls of sets and devices, and the device state changes built on them:
// uninstalling, enabling and disabling.

#include "native/core/Exception.h"
#include "native/registry/NRegistryKey.h"
#include "native/setup/ClassInstaller.h"
#include "native/setup/IClassInstallParams.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDeviceInstallParams.h"
#include "native/setup/NDiDevices.h"
#include "native/system/OSVersionRecord.h"

namespace Tavrin {
namespace Native {

namespace {
const wchar_t NTClassKeyPath[] = L"System\\CurrentControlSet\\Control\\Class";
const wchar_t Win9xClassKeyPath[] = L"System\\CurrentControlSet\\Services\\Class";
} // namespace

NRefPtr<NDiDeviceInstallParams> NDiDevices::InstallParams() {
  return new NDiDeviceInstallParams(this, nullptr);
}

void NDiDevices::SetClassInstallParams(const IClassInstallParams& params) {
  ClassInstaller::SetParams(handle.Get(), nullptr, params);
}

bool NDiDevices::CallClassInstaller(DI_FUNCTION function, bool quiet) {
  return ClassInstaller::Call(function, handle.Get(), nullptr, quiet);
}

bool NDiDevices::ApplyClassInstallParams(const IClassInstallParams& params, bool quiet) {
  return ClassInstaller::Apply(handle.Get(), nullptr, params, quiet);
}

NRefPtr<NDiDeviceInstallParams> NDiDevice::InstallParams() {
  return new NDiDeviceInstallParams(Owner(), this);
}

void NDiDevice::SetClassInstallParams(const IClassInstallParams& params) {
  ClassInstaller::SetParams(SetHandle(), &data, params);
}

bool NDiDevice::CallClassInstaller(DI_FUNCTION function, bool quiet) {
  return ClassInstaller::Call(function, SetHandle(), &data, quiet);
}

bool NDiDevice::ApplyClassInstallParams(const IClassInstallParams& params, bool quiet) {
  return ClassInstaller::Apply(SetHandle(), &data, params, quiet);
}

std::wstring NDiDevice::DriverKeyName() { return GetPropertyString(SPDRP_DRIVER); }

std::wstring NDiDevice::DriverKeyPath() { return DriverKeyPath(OSVersion()); }

std::wstring NDiDevice::DriverKeyPath(const OSVersionRecord& system) {
  if (!system.IsWinNT)
    return std::wstring();
  return std::wstring(NTClassKeyPath) + L'\\' + DriverKeyName();
}

void NDiDevice::Uninstall() { Uninstall(OSVersion()); }

void NDiDevice::Uninstall(const OSVersionRecord& system) {
  const NDiRemoveDeviceParams removal(DI_REMOVEDEVICE_GLOBAL, 0);
  // The name is read before the removal, after which the device has no properties left.
  const std::wstring name = DriverKeyName();
  if (system.IsWin9x) {
    if (!name.empty()) {
      NRegistryKey classes(NRegistryKey::Open(HKEY_LOCAL_MACHINE, Win9xClassKeyPath, KEY_ALL_ACCESS));
      NRegistryKey::DeleteKey(classes.Handle(), name.c_str(), system);
    }
    ApplyClassInstallParams(removal, false);
    return;
  }
  ApplyClassInstallParams(removal, false);
  // A device without driver key leaves none behind.
  if (name.empty() || !system.IsWinNT)
    return;
  const std::wstring path = std::wstring(NTClassKeyPath) + L'\\' + name;
  if (NRegistryKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ).IsOpen()) {
    // The driver key survived: the removal completes only after a restart.
    NRefPtr<NDiDeviceInstallParams> install = InstallParams();
    install->AddFlags(DI_NEEDREBOOT);
    install->Set();
    throw Win32Exception(static_cast<unsigned long>(ERROR_ACCESS_DENIED), nullptr);
  }
}

void NDiDevice::Enable() { ChangeState(DICS_ENABLE); }

void NDiDevice::Disable() { ChangeState(DICS_DISABLE); }

void NDiDevice::ChangeState(DWORD state) {
  NRefPtr<NDiDeviceInstallParams> install = InstallParams();
  if (install->Flags() & DI_DONOTCALLCONFIGMG) {
    // The change happens at the next restart.
    install->AddFlags(DI_NEEDREBOOT);
    install->Set();
    return;
  }
  // The global change may fail quietly; the change for the current hardware profile may not.
  ApplyClassInstallParams(NDiPropertyChangeParams(state, DICS_FLAG_GLOBAL, 0), true);
  ApplyClassInstallParams(NDiPropertyChangeParams(state, DICS_FLAG_CONFIGSPECIFIC, 0), false);
}

} // namespace Native
} // namespace Tavrin
