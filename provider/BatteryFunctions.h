#pragma once
// The calls that ask a battery about itself (opening its device interface, then the tag and the
// information queries), behind one table: Wine has no battery driver, so tests script what laptop
// batteries, UPS units and failing devices answer.

#include <windows.h>

struct BatteryFunctions {
  // CreateFileW.
  HANDLE(WINAPI* OpenDevice)
  (LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
   HANDLE templateFile);
  BOOL(WINAPI* DeviceIoControl)
  (HANDLE device, DWORD code, LPVOID input, DWORD inputSize, LPVOID output, DWORD outputSize,
   LPDWORD returned, LPOVERLAPPED overlapped);
  BOOL(WINAPI* CloseHandle)(HANDLE handle);
};

// The table in use; it starts with the real imports.
BatteryFunctions& Batteries();
