/*
 * Each spy swaps one advapi32 registry import of the importer module for its static Call and
 * records itself in a file-scope pointer; its destructor clears that pointer. Call has no this, so
 * it reaches the live spy through the pointer, calls Enter, and then either returns an injected
 * error or forwards the same arguments to the real function through Original. Because there is one
 * pointer per kind, only one spy of each kind can be live at a time.
 */
#include "RegistrySpies.h"

namespace RegistryTests {

namespace {
// These hold the one live spy of each kind, because the hooked static functions can only reach spy
// state through globals.
OpenKeySpy* openKey = nullptr;
CloseKeySpy* closeKey = nullptr;
EnumKeySpy* enumKey = nullptr;
EnumValueSpy* enumValue = nullptr;
QueryValueSpy* queryValue = nullptr;

} // namespace

// The replacement passed in is the address of the static Call. A null importer watches the
// program's own imports.
OpenKeySpy::OpenKeySpy(const wchar_t* importer)
    : ImportSpy(L"advapi32.dll", "RegOpenKeyExW", reinterpret_cast<void*>(&Call), importer) {
  openKey = this;
}
OpenKeySpy::~OpenKeySpy() { openKey = nullptr; }
LONG WINAPI OpenKeySpy::Call(HKEY parent, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result) {
  openKey->Enter();
  // failAfter -1 turns this off. With failAfter = 2, every call after the counted calls pass 2
  // returns ERROR_ACCESS_DENIED without reaching the registry.
  if (openKey->failAfter >= 0 && openKey->calls > openKey->failAfter)
    return ERROR_ACCESS_DENIED;
  // Only successful opens are counted in opened, so a failed open never adds to the count of
  // handles a test expects.
  const LONG error = openKey->Original<decltype(RegOpenKeyExW)>()(parent, subKey, options, access, result);
  if (error == ERROR_SUCCESS)
    ++openKey->opened;
  return error;
}

CloseKeySpy::CloseKeySpy(const wchar_t* importer)
    : ImportSpy(L"advapi32.dll", "RegCloseKey", reinterpret_cast<void*>(&Call), importer) {
  closeKey = this;
}
CloseKeySpy::~CloseKeySpy() { closeKey = nullptr; }
LONG WINAPI CloseKeySpy::Call(HKEY key) {
  closeKey->Enter();
  return closeKey->Original<decltype(RegCloseKey)>()(key);
}

EnumKeySpy::EnumKeySpy(const wchar_t* importer)
    : ImportSpy(L"advapi32.dll", "RegEnumKeyExW", reinterpret_cast<void*>(&Call), importer) {
  enumKey = this;
}
EnumKeySpy::~EnumKeySpy() { enumKey = nullptr; }
LONG WINAPI EnumKeySpy::Call(HKEY key, DWORD index, wchar_t* name, DWORD* nameLength, DWORD* reserved,
                             wchar_t* className, DWORD* classLength, FILETIME* lastWriteTime) {
  enumKey->Enter();
  // failIndex is cast to DWORD only after the check for -1. Only that exact index fails: with
  // failIndex 2, index 2 returns failWith and indices 0, 1, 3 and later read normally.
  if (enumKey->failIndex >= 0 && index == DWORD(enumKey->failIndex))
    return enumKey->failWith;
  return enumKey->Original<decltype(RegEnumKeyExW)>()(key, index, name, nameLength, reserved, className,
                                                      classLength, lastWriteTime);
}

EnumValueSpy::EnumValueSpy(const wchar_t* importer)
    : ImportSpy(L"advapi32.dll", "RegEnumValueW", reinterpret_cast<void*>(&Call), importer) {
  enumValue = this;
}
EnumValueSpy::~EnumValueSpy() { enumValue = nullptr; }
LONG WINAPI EnumValueSpy::Call(HKEY key, DWORD index, wchar_t* name, DWORD* nameLength, DWORD* reserved,
                               DWORD* type, BYTE* data, DWORD* dataSize) {
  enumValue->Enter();
  // Value enumeration is only observed here, never failed.
  return enumValue->Original<decltype(RegEnumValueW)>()(key, index, name, nameLength, reserved, type, data,
                                                        dataSize);
}

QueryValueSpy::QueryValueSpy(const wchar_t* importer)
    : ImportSpy(L"advapi32.dll", "RegQueryValueExW", reinterpret_cast<void*>(&Call), importer) {
  queryValue = this;
}
QueryValueSpy::~QueryValueSpy() { queryValue = nullptr; }
LONG WINAPI QueryValueSpy::Call(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                                DWORD* dataSize) {
  queryValue->Enter();
  return queryValue->Original<decltype(RegQueryValueExW)>()(key, name, reserved, type, data, dataSize);
}

} // namespace RegistryTests
