#pragma once
// The Setup API calls of the device-setup wrappers, as one table of function pointers. The table
// starts out holding the real imports; a test may replace single entries with scripted answers
// for calls the platform under test does not implement, while every other entry stays real.
//
// Every Setup API call of native/setup goes through SetupApi(). To add a call, add a member named
// after the platform function and its real address in RealSetupApi().

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

struct SetupApiTable {
  // Device information sets.
  decltype(&::SetupDiGetClassDevsW) SetupDiGetClassDevsW;
  decltype(&::SetupDiCreateDeviceInfoList) SetupDiCreateDeviceInfoList;
  decltype(&::SetupDiDestroyDeviceInfoList) SetupDiDestroyDeviceInfoList;
  decltype(&::SetupDiGetDeviceInfoListClass) SetupDiGetDeviceInfoListClass;

  // Devices of a set.
  decltype(&::SetupDiEnumDeviceInfo) SetupDiEnumDeviceInfo;
  decltype(&::SetupDiGetSelectedDevice) SetupDiGetSelectedDevice;
  decltype(&::SetupDiOpenDeviceInfoW) SetupDiOpenDeviceInfoW;
  decltype(&::SetupDiCreateDeviceInfoW) SetupDiCreateDeviceInfoW;
  decltype(&::SetupDiDeleteDeviceInfo) SetupDiDeleteDeviceInfo;
  decltype(&::SetupDiGetDeviceInstanceIdW) SetupDiGetDeviceInstanceIdW;
  decltype(&::SetupDiOpenDevRegKey) SetupDiOpenDevRegKey;
  decltype(&::SetupDiGetDeviceRegistryPropertyW) SetupDiGetDeviceRegistryPropertyW;
  decltype(&::SetupDiSetDeviceRegistryPropertyW) SetupDiSetDeviceRegistryPropertyW;

  // Device interfaces.
  decltype(&::SetupDiEnumDeviceInterfaces) SetupDiEnumDeviceInterfaces;
  decltype(&::SetupDiOpenDeviceInterfaceW) SetupDiOpenDeviceInterfaceW;
  decltype(&::SetupDiGetDeviceInterfaceDetailW) SetupDiGetDeviceInterfaceDetailW;
  decltype(&::SetupDiGetDeviceInterfaceAlias) SetupDiGetDeviceInterfaceAlias;
  decltype(&::SetupDiDeleteDeviceInterfaceData) SetupDiDeleteDeviceInterfaceData;

  // Class installer and install parameters.
  decltype(&::SetupDiSetClassInstallParamsW) SetupDiSetClassInstallParamsW;
  decltype(&::SetupDiCallClassInstaller) SetupDiCallClassInstaller;
  decltype(&::SetupDiGetDeviceInstallParamsW) SetupDiGetDeviceInstallParamsW;
  decltype(&::SetupDiSetDeviceInstallParamsW) SetupDiSetDeviceInstallParamsW;

  // Driver lists.
  decltype(&::SetupDiBuildDriverInfoList) SetupDiBuildDriverInfoList;
  decltype(&::SetupDiDestroyDriverInfoList) SetupDiDestroyDriverInfoList;
  decltype(&::SetupDiEnumDriverInfoW) SetupDiEnumDriverInfoW;
  decltype(&::SetupDiGetDriverInfoDetailW) SetupDiGetDriverInfoDetailW;
  decltype(&::SetupDiGetSelectedDriverW) SetupDiGetSelectedDriverW;
  decltype(&::SetupDiSetSelectedDriverW) SetupDiSetSelectedDriverW;
  decltype(&::SetupDiSelectDevice) SetupDiSelectDevice;
  decltype(&::SetupDiInstallDevice) SetupDiInstallDevice;
  decltype(&::SetupDiGetDriverInstallParamsW) SetupDiGetDriverInstallParamsW;
  decltype(&::SetupDiSetDriverInstallParamsW) SetupDiSetDriverInstallParamsW;
  decltype(&::SetupDiOpenClassRegKey) SetupDiOpenClassRegKey;
};

// A table of the real imports.
SetupApiTable RealSetupApi();

// The table every wrapper calls through; it holds the real imports until a caller replaces
// entries. Replacing entries is meant for tests, on one thread, while no wrapper call runs.
SetupApiTable& SetupApi();

} // namespace Native
} // namespace Tavrin
