#pragma once
// The display-device calls, behind one table: the provider's monitor collector and the display
// output reader both call through Display(). Wine shows one adapter with one monitor, so several
// outputs, mirroring drivers, outputs left off the desktop, adapters with several monitors and
// failing calls can be shown only with scripted answers: a test replaces entries with a
// DisplayOverride (see ScopedCallOverride).
//
// To add a call, add an entry named after the platform function and assign it by name in
// DisplayTable::Real().

#include "native/core/CallTable.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

struct DisplayTable {
  // The real imports of user32.dll.
  static DisplayTable Real();

  decltype(&::EnumDisplayDevicesW) EnumDisplayDevicesW = nullptr;
  decltype(&::EnumDisplaySettingsExW) EnumDisplaySettingsExW = nullptr;
};

// The table in use; read-only.
inline const DisplayTable& Display() { return CallTable<DisplayTable>::Calls(); }

// For tests: the entries of its Table() may be replaced while it lives.
using DisplayOverride = ScopedCallOverride<DisplayTable>;

// The adapter's current settings, else those kept in the registry, through Display(); false when
// neither could be read. Which fields hold numbers the record's dmFields says.
bool ReadDisplaySettings(const wchar_t* adapter, DEVMODEW& settings);

} // namespace Native
} // namespace Tavrin
