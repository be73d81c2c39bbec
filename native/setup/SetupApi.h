#pragma once
// The Setup API calls of the device-setup wrappers, as one table of function pointers. The table
// holds the real imports; a test may replace single entries with scripted answers (for calls the
// platform under test does not implement) with a ScopedCallOverride<SetupApiTable>, while every
// other entry stays real.
//
// Every Setup API call of native/setup goes through SetupApi(). To add a call, add an entry named
// after the platform function and assign it by name in SetupApiTable::Real().

#include "native/core/CallTable.h"

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

struct SetupApiTable {
  // The real imports.
  static SetupApiTable Real();

  // Device information sets.
  decltype(&::SetupDiGetClassDevsW) SetupDiGetClassDevsW = nullptr;
  decltype(&::SetupDiCreateDeviceInfoList) SetupDiCreateDeviceInfoList = nullptr;
  decltype(&::SetupDiDestroyDeviceInfoList) SetupDiDestroyDeviceInfoList = nullptr;
  decltype(&::SetupDiGetDeviceInfoListClass) SetupDiGetDeviceInfoListClass = nullptr;

  // Devices of a set.
  decltype(&::SetupDiEnumDeviceInfo) SetupDiEnumDeviceInfo = nullptr;
  decltype(&::SetupDiGetSelectedDevice) SetupDiGetSelectedDevice = nullptr;
  decltype(&::SetupDiOpenDeviceInfoW) SetupDiOpenDeviceInfoW = nullptr;
  decltype(&::SetupDiCreateDeviceInfoW) SetupDiCreateDeviceInfoW = nullptr;
  decltype(&::SetupDiDeleteDeviceInfo) SetupDiDeleteDeviceInfo = nullptr;
  decltype(&::SetupDiGetDeviceInstanceIdW) SetupDiGetDeviceInstanceIdW = nullptr;
  decltype(&::SetupDiOpenDevRegKey) SetupDiOpenDevRegKey = nullptr;
  decltype(&::SetupDiGetDeviceRegistryPropertyW) SetupDiGetDeviceRegistryPropertyW = nullptr;
  decltype(&::SetupDiSetDeviceRegistryPropertyW) SetupDiSetDeviceRegistryPropertyW = nullptr;

  // Device interfaces.
  decltype(&::SetupDiEnumDeviceInterfaces) SetupDiEnumDeviceInterfaces = nullptr;
  decltype(&::SetupDiOpenDeviceInterfaceW) SetupDiOpenDeviceInterfaceW = nullptr;
  decltype(&::SetupDiGetDeviceInterfaceDetailW) SetupDiGetDeviceInterfaceDetailW = nullptr;
  decltype(&::SetupDiGetDeviceInterfaceAlias) SetupDiGetDeviceInterfaceAlias = nullptr;
  decltype(&::SetupDiDeleteDeviceInterfaceData) SetupDiDeleteDeviceInterfaceData = nullptr;

  // Class installer and install parameters.
  decltype(&::SetupDiSetClassInstallParamsW) SetupDiSetClassInstallParamsW = nullptr;
  decltype(&::SetupDiCallClassInstaller) SetupDiCallClassInstaller = nullptr;
  decltype(&::SetupDiGetDeviceInstallParamsW) SetupDiGetDeviceInstallParamsW = nullptr;
  decltype(&::SetupDiSetDeviceInstallParamsW) SetupDiSetDeviceInstallParamsW = nullptr;

  // Driver lists.
  decltype(&::SetupDiBuildDriverInfoList) SetupDiBuildDriverInfoList = nullptr;
  decltype(&::SetupDiDestroyDriverInfoList) SetupDiDestroyDriverInfoList = nullptr;
  decltype(&::SetupDiEnumDriverInfoW) SetupDiEnumDriverInfoW = nullptr;
  decltype(&::SetupDiGetDriverInfoDetailW) SetupDiGetDriverInfoDetailW = nullptr;
  decltype(&::SetupDiGetSelectedDriverW) SetupDiGetSelectedDriverW = nullptr;
  decltype(&::SetupDiSetSelectedDriverW) SetupDiSetSelectedDriverW = nullptr;
  decltype(&::SetupDiSelectDevice) SetupDiSelectDevice = nullptr;
  decltype(&::SetupDiInstallDevice) SetupDiInstallDevice = nullptr;
  decltype(&::SetupDiGetDriverInstallParamsW) SetupDiGetDriverInstallParamsW = nullptr;
  decltype(&::SetupDiSetDriverInstallParamsW) SetupDiSetDriverInstallParamsW = nullptr;
  decltype(&::SetupDiOpenClassRegKey) SetupDiOpenClassRegKey = nullptr;
};

// The table every wrapper calls through; read-only.
inline const SetupApiTable& SetupApi() { return CallTable<SetupApiTable>::Calls(); }

} // namespace Native
} // namespace Tavrin
