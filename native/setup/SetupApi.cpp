/*
 * Builds the table of Setup API function pointers that the device-setup wrappers call through,
 * filled with the platform's real imports. Real() starts from a table whose entries all default to
 * nullptr and fills them group by group, in the header's order. The result is what SetupApi()
 * serves through CallTable<SetupApiTable>.
 */
#include "native/setup/SetupApi.h"

namespace Tavrin {
namespace Native {

// Returns a fresh table by value. Any entry not named below keeps its nullptr default, so an entry
// added to the header must also be added here.
SetupApiTable SetupApiTable::Real() {
  SetupApiTable table;
  TAVRIN_REAL_CALL(table, SetupDiGetClassDevsW);
  TAVRIN_REAL_CALL(table, SetupDiCreateDeviceInfoList);
  TAVRIN_REAL_CALL(table, SetupDiDestroyDeviceInfoList);
  TAVRIN_REAL_CALL(table, SetupDiGetDeviceInfoListClass);

  // Each line names exactly one entry, the one spelled like the platform function it holds.
  TAVRIN_REAL_CALL(table, SetupDiEnumDeviceInfo);
  TAVRIN_REAL_CALL(table, SetupDiGetSelectedDevice);
  TAVRIN_REAL_CALL(table, SetupDiOpenDeviceInfoW);
  TAVRIN_REAL_CALL(table, SetupDiCreateDeviceInfoW);
  TAVRIN_REAL_CALL(table, SetupDiDeleteDeviceInfo);
  TAVRIN_REAL_CALL(table, SetupDiGetDeviceInstanceIdW);
  TAVRIN_REAL_CALL(table, SetupDiOpenDevRegKey);
  TAVRIN_REAL_CALL(table, SetupDiGetDeviceRegistryPropertyW);
  TAVRIN_REAL_CALL(table, SetupDiSetDeviceRegistryPropertyW);

  TAVRIN_REAL_CALL(table, SetupDiEnumDeviceInterfaces);
  TAVRIN_REAL_CALL(table, SetupDiOpenDeviceInterfaceW);
  TAVRIN_REAL_CALL(table, SetupDiGetDeviceInterfaceDetailW);
  TAVRIN_REAL_CALL(table, SetupDiGetDeviceInterfaceAlias);
  TAVRIN_REAL_CALL(table, SetupDiDeleteDeviceInterfaceData);

  TAVRIN_REAL_CALL(table, SetupDiSetClassInstallParamsW);
  TAVRIN_REAL_CALL(table, SetupDiCallClassInstaller);
  TAVRIN_REAL_CALL(table, SetupDiGetDeviceInstallParamsW);
  TAVRIN_REAL_CALL(table, SetupDiSetDeviceInstallParamsW);

  // The driver-list group also holds device selection, installation and the class registry key, as
  // the header groups them.
  TAVRIN_REAL_CALL(table, SetupDiBuildDriverInfoList);
  TAVRIN_REAL_CALL(table, SetupDiDestroyDriverInfoList);
  TAVRIN_REAL_CALL(table, SetupDiEnumDriverInfoW);
  TAVRIN_REAL_CALL(table, SetupDiGetDriverInfoDetailW);
  TAVRIN_REAL_CALL(table, SetupDiGetSelectedDriverW);
  TAVRIN_REAL_CALL(table, SetupDiSetSelectedDriverW);
  TAVRIN_REAL_CALL(table, SetupDiSelectDevice);
  TAVRIN_REAL_CALL(table, SetupDiInstallDevice);
  TAVRIN_REAL_CALL(table, SetupDiGetDriverInstallParamsW);
  TAVRIN_REAL_CALL(table, SetupDiSetDriverInstallParamsW);
  TAVRIN_REAL_CALL(table, SetupDiOpenClassRegKey);
  return table;
}

} // namespace Native
} // namespace Tavrin
