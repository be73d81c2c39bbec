#pragma once
// The display-device calls of the display-output reader, behind one table. Wine shows one
// adapter with one monitor, so several outputs, a mirroring driver, an output left off the
// desktop, an adapter with several monitors or a failing call can be shown only with scripted
// answers. Product code calls through DisplayApi() and never changes it; a test replaces entries
// with a DisplayApiOverride.
//
// To add a call, add a member named after the platform function and assign it by name in
// DisplayApi.cpp.

#include <windows.h>

namespace Tavrin {
namespace Native {

struct DisplayApiTable {
  decltype(&::EnumDisplayDevicesW) EnumDisplayDevicesW = nullptr;
  decltype(&::EnumDisplaySettingsExW) EnumDisplaySettingsExW = nullptr;
};

// The table in use: the real imports of user32.dll, unless a DisplayApiOverride is alive.
const DisplayApiTable& DisplayApi();

// For tests: the table's entries may be replaced while the override lives; when it ends, every
// entry is the real import again. One override at a time, on one thread, while no reader runs.
class DisplayApiOverride {
public:
  DisplayApiOverride();
  ~DisplayApiOverride();
  DisplayApiOverride(const DisplayApiOverride&) = delete;
  DisplayApiOverride& operator=(const DisplayApiOverride&) = delete;

  // The entries to replace.
  DisplayApiTable& Table();
};

} // namespace Native
} // namespace Tavrin
