#pragma once
// Spies on the registry calls the library makes (see ImportSpy); one spy of a kind at a time.

#include "ImportSpy.h"

#include <windows.h>

namespace RegistryTests {

struct OpenKeySpy : ImportSpy {
  OpenKeySpy();
  ~OpenKeySpy();
  static LONG WINAPI Call(HKEY parent, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result);
};

struct CloseKeySpy : ImportSpy {
  CloseKeySpy();
  ~CloseKeySpy();
  static LONG WINAPI Call(HKEY key);
};

// RegEnumKeyExW; the call for failIndex (when set) fails with failWith instead of reading.
struct EnumKeySpy : ImportSpy {
  EnumKeySpy();
  ~EnumKeySpy();
  static LONG WINAPI Call(HKEY key, DWORD index, wchar_t* name, DWORD* nameLength, DWORD* reserved,
                          wchar_t* className, DWORD* classLength, FILETIME* lastWriteTime);
  long failIndex = -1;
  LONG failWith = ERROR_ACCESS_DENIED;
};

struct EnumValueSpy : ImportSpy {
  EnumValueSpy();
  ~EnumValueSpy();
  static LONG WINAPI Call(HKEY key, DWORD index, wchar_t* name, DWORD* nameLength, DWORD* reserved,
                          DWORD* type, BYTE* data, DWORD* dataSize);
};

struct QueryValueSpy : ImportSpy {
  QueryValueSpy();
  ~QueryValueSpy();
  static LONG WINAPI Call(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                          DWORD* dataSize);
};

} // namespace RegistryTests
