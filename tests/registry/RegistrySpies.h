#pragma once
// Spies on the registry calls the library makes (see ImportSpy); one spy of a kind at a time. The
// importer names the module whose calls are watched: null for the program, into which the tests
// link the library, or a DLL that holds it.

#include "ImportSpy.h"

#include <windows.h>

namespace RegistryTests {

struct OpenKeySpy : ImportSpy {
  explicit OpenKeySpy(const wchar_t* importer = nullptr);
  ~OpenKeySpy();
  static LONG WINAPI Call(HKEY parent, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result);
  int opened = 0; // calls that opened a key
  // When set, every call after this many fails with ERROR_ACCESS_DENIED: a bound for a walk that
  // would otherwise not end.
  int failAfter = -1;
};

struct CloseKeySpy : ImportSpy {
  explicit CloseKeySpy(const wchar_t* importer = nullptr);
  ~CloseKeySpy();
  static LONG WINAPI Call(HKEY key);
};

// RegEnumKeyExW; the call for failIndex (when set) fails with failWith instead of reading.
struct EnumKeySpy : ImportSpy {
  explicit EnumKeySpy(const wchar_t* importer = nullptr);
  ~EnumKeySpy();
  static LONG WINAPI Call(HKEY key, DWORD index, wchar_t* name, DWORD* nameLength, DWORD* reserved,
                          wchar_t* className, DWORD* classLength, FILETIME* lastWriteTime);
  long failIndex = -1;
  LONG failWith = ERROR_ACCESS_DENIED;
};

struct EnumValueSpy : ImportSpy {
  explicit EnumValueSpy(const wchar_t* importer = nullptr);
  ~EnumValueSpy();
  static LONG WINAPI Call(HKEY key, DWORD index, wchar_t* name, DWORD* nameLength, DWORD* reserved,
                          DWORD* type, BYTE* data, DWORD* dataSize);
};

struct QueryValueSpy : ImportSpy {
  explicit QueryValueSpy(const wchar_t* importer = nullptr);
  ~QueryValueSpy();
  static LONG WINAPI Call(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                          DWORD* dataSize);
};

} // namespace RegistryTests
