#include "provider/DataProvider.h"
#include "provider/DisplayFunctions.h"

DisplayFunctions& Display() {
  static DisplayFunctions table = {EnumDisplayDevicesW, EnumDisplaySettingsExW};
  return table;
}

// One Monitor per adapter output attached to the desktop, in adapter order; mirroring
// pseudo-adapters are skipped. Settings that cannot be read give zeros.
void DataProvider::CollectMonitorsInfo(MonitorCollection& monitors) {
  DISPLAY_DEVICEW adapter{};
  adapter.cb = sizeof(adapter);
  for (DWORD index = 0; Display().EnumDisplayDevices(nullptr, index, &adapter, 0); ++index) {
    if (adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER)
      continue;
    DEVMODEW settings{};
    settings.dmSize = sizeof(settings);
    if (!Display().EnumDisplaySettingsEx(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &settings, 0))
      Display().EnumDisplaySettingsEx(adapter.DeviceName, ENUM_REGISTRY_SETTINGS, &settings, 0);
    if (!(adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP))
      continue;
    // The collection owns the monitor from the call on, also when it fails to take it.
    monitors.Add(new Monitor(
        settings.dmPelsWidth, settings.dmPelsHeight, static_cast<uint32_t>(settings.dmPosition.x),
        static_cast<uint32_t>(settings.dmPosition.y), settings.dmBitsPerPel, settings.dmDisplayFrequency));
  }
}
