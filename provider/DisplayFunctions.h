#pragma once
// The display-device calls of the monitor collector, behind one table so that tests can script
// the cases a real display cannot show (mirroring drivers, detached outputs, several monitors).

#include <windows.h>

struct DisplayFunctions {
  BOOL(WINAPI* EnumDisplayDevices)(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW record, DWORD flags);
  BOOL(WINAPI* EnumDisplaySettingsEx)(LPCWSTR device, DWORD mode, DEVMODEW* settings, DWORD flags);
};

// The table in use; it starts with the real imports.
DisplayFunctions& Display();
