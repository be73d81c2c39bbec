#pragma once
// The calls that ask a battery about itself (opening its device interface, then the tag and the
// information queries, and closing it), behind one table: Wine has no battery driver, so tests
// script what laptop batteries, UPS units and failing devices answer with a
// ScopedCallOverride<BatteryTable>.

#include "native/core/CallTable.h"

#include <windows.h>

struct BatteryTable {
  // The real imports.
  static BatteryTable Real();

  decltype(&::CreateFileW) CreateFileW = nullptr;
  decltype(&::DeviceIoControl) DeviceIoControl = nullptr;
  decltype(&::CloseHandle) CloseHandle = nullptr;
};

// The table in use; read-only.
inline const BatteryTable& Batteries() { return Tavrin::Native::CallTable<BatteryTable>::Calls(); }
