#include "native/setup/SetupApi.h"

namespace Tavrin {
namespace Native {

SetupApiTable RealSetupApi() {
  SetupApiTable table;
  table.SetupDiGetClassDevsW = &::SetupDiGetClassDevsW;
  table.SetupDiCreateDeviceInfoList = &::SetupDiCreateDeviceInfoList;
  table.SetupDiDestroyDeviceInfoList = &::SetupDiDestroyDeviceInfoList;
  table.SetupDiGetDeviceInfoListClass = &::SetupDiGetDeviceInfoListClass;

  table.SetupDiEnumDeviceInfo = &::SetupDiEnumDeviceInfo;
  table.SetupDiGetSelectedDevice = &::SetupDiGetSelectedDevice;
  table.SetupDiOpenDeviceInfoW = &::SetupDiOpenDeviceInfoW;
  table.SetupDiCreateDeviceInfoW = &::SetupDiCreateDeviceInfoW;
  table.SetupDiDeleteDeviceInfo = &::SetupDiDeleteDeviceInfo;
  table.SetupDiGetDeviceInstanceIdW = &::SetupDiGetDeviceInstanceIdW;
  table.SetupDiOpenDevRegKey = &::SetupDiOpenDevRegKey;
  table.SetupDiGetDeviceRegistryPropertyW = &::SetupDiGetDeviceRegistryPropertyW;
  table.SetupDiSetDeviceRegistryPropertyW = &::SetupDiSetDeviceRegistryPropertyW;

  table.SetupDiEnumDeviceInterfaces = &::SetupDiEnumDeviceInterfaces;
  table.SetupDiOpenDeviceInterfaceW = &::SetupDiOpenDeviceInterfaceW;
  table.SetupDiGetDeviceInterfaceDetailW = &::SetupDiGetDeviceInterfaceDetailW;
  table.SetupDiGetDeviceInterfaceAlias = &::SetupDiGetDeviceInterfaceAlias;
  table.SetupDiDeleteDeviceInterfaceData = &::SetupDiDeleteDeviceInterfaceData;

  table.SetupDiSetClassInstallParamsW = &::SetupDiSetClassInstallParamsW;
  table.SetupDiCallClassInstaller = &::SetupDiCallClassInstaller;
  table.SetupDiGetDeviceInstallParamsW = &::SetupDiGetDeviceInstallParamsW;
  table.SetupDiSetDeviceInstallParamsW = &::SetupDiSetDeviceInstallParamsW;

  table.SetupDiBuildDriverInfoList = &::SetupDiBuildDriverInfoList;
  table.SetupDiDestroyDriverInfoList = &::SetupDiDestroyDriverInfoList;
  table.SetupDiEnumDriverInfoW = &::SetupDiEnumDriverInfoW;
  table.SetupDiGetDriverInfoDetailW = &::SetupDiGetDriverInfoDetailW;
  table.SetupDiGetSelectedDriverW = &::SetupDiGetSelectedDriverW;
  table.SetupDiSetSelectedDriverW = &::SetupDiSetSelectedDriverW;
  table.SetupDiSelectDevice = &::SetupDiSelectDevice;
  table.SetupDiInstallDevice = &::SetupDiInstallDevice;
  table.SetupDiGetDriverInstallParamsW = &::SetupDiGetDriverInstallParamsW;
  table.SetupDiSetDriverInstallParamsW = &::SetupDiSetDriverInstallParamsW;
  table.SetupDiOpenClassRegKey = &::SetupDiOpenClassRegKey;
  return table;
}

SetupApiTable& SetupApi() {
  static SetupApiTable table = RealSetupApi();
  return table;
}

} // namespace Native
} // namespace Tavrin
