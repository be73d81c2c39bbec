#pragma once
// The display-device calls of the monitor collector, behind one table so that tests can script
// the cases a real display cannot show (mirroring drivers, detached outputs, several monitors) with
// a ScopedCallOverride<DisplayTable>.

#include "native/core/CallTable.h"

#include <windows.h>

struct DisplayTable {
  // The real imports.
  static DisplayTable Real();

  decltype(&::EnumDisplayDevicesW) EnumDisplayDevicesW = nullptr;
  decltype(&::EnumDisplaySettingsExW) EnumDisplaySettingsExW = nullptr;
};

// The table in use; read-only.
inline const DisplayTable& Display() { return Tavrin::Native::CallTable<DisplayTable>::Calls(); }
