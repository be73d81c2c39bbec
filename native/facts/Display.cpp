/*
 * Fills the display call table with the real functions and reads an adapter's settings through
 * whichever table is in use.
 */
#include "native/facts/Display.h"

namespace Tavrin {
namespace Native {

DisplayTable DisplayTable::Real() {
  DisplayTable table;
  // Each entry is assigned by its own name.
  TAVRIN_REAL_CALL(table, EnumDisplayDevicesW);
  TAVRIN_REAL_CALL(table, EnumDisplaySettingsExW);
  return table;
}

namespace {

bool ReadSettings(const wchar_t* adapter, DWORD mode, DEVMODEW& settings) {
  // EnumDisplaySettingsExW needs a zeroed record whose dmSize gives its size.
  settings = DEVMODEW{};
  settings.dmSize = sizeof settings;
  return Display().EnumDisplaySettingsExW(adapter, mode, &settings, 0) != FALSE;
}

} // namespace

bool ReadDisplaySettings(const wchar_t* adapter, DEVMODEW& settings) {
  // The registry settings are read only when the current settings cannot be.
  return ReadSettings(adapter, ENUM_CURRENT_SETTINGS, settings) ||
         ReadSettings(adapter, ENUM_REGISTRY_SETTINGS, settings);
}

} // namespace Native
} // namespace Tavrin
