#include "native/facts/Display.h"
#include "provider/DataProvider.h"

using Tavrin::Native::Display;
using Tavrin::Native::ReadDisplaySettings;

namespace {

// The readings a settings record holds: the fields the system marked as set. A record that could
// not be read at all holds none.
uint32_t ReadingsOf(const DEVMODEW& settings) {
  const struct {
    DWORD field;
    Monitor::Reading reading;
  } marks[] = {{DM_PELSWIDTH, Monitor::WidthRead},
               {DM_PELSHEIGHT, Monitor::HeightRead},
               {DM_POSITION, Monitor::PositionRead},
               {DM_BITSPERPEL, Monitor::BitsPerPixelRead},
               {DM_DISPLAYFREQUENCY, Monitor::RefreshRateRead}};
  uint32_t readings = 0;
  for (const auto& mark : marks)
    if (settings.dmFields & mark.field)
      readings |= mark.reading;
  return readings;
}

} // namespace

// One Monitor per adapter output attached to the desktop, in adapter order; mirroring
// pseudo-adapters are skipped. A number the system did not give (its settings could not be read,
// or they do not mark the field as set) is no reading of the monitor.
void DataProvider::CollectMonitorsInfo(MonitorCollection& monitors) {
  DISPLAY_DEVICEW adapter{};
  adapter.cb = sizeof(adapter);
  for (DWORD index = 0; Display().EnumDisplayDevicesW(nullptr, index, &adapter, 0); ++index) {
    if (adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER)
      continue;
    DEVMODEW settings;
    const bool read = ReadDisplaySettings(adapter.DeviceName, settings);
    if (!(adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP))
      continue;
    // The collection owns the monitor from the call on, also when it fails to take it.
    monitors.Add(new Monitor(settings.dmPelsWidth, settings.dmPelsHeight,
                             static_cast<uint32_t>(settings.dmPosition.x),
                             static_cast<uint32_t>(settings.dmPosition.y), settings.dmBitsPerPel,
                             settings.dmDisplayFrequency, read ? ReadingsOf(settings) : 0));
  }
}
