/*
 * Writes the Version value under AppDefaults\<program> in HKEY_CURRENT_USER and remembers which of
 * the two keys it created, so the destructor removes exactly those keys and otherwise only the
 * value.
 */
#include "tests/support/WineAppVersion.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <cwchar>

namespace TestSupport {

namespace {

constexpr const wchar_t* AppDefaultsKeyPath = L"Software\\Wine\\AppDefaults";

// Creates (or opens) the key and closes it again; reports whether it was new.
long CreateKey(const std::wstring& path, bool& created) {
  Tavrin::Native::NRegistryKeyHandle key;
  DWORD disposition = 0;
  const long error = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                     key.Put(), &disposition);
  if (error != ERROR_SUCCESS)
    return error;
  created = disposition == REG_CREATED_NEW_KEY;
  return ERROR_SUCCESS;
}

} // namespace

WineAppVersion::WineAppVersion(const wchar_t* programFileName, const wchar_t* versionName)
    : programKeyPath(std::wstring(AppDefaultsKeyPath) + L"\\" + programFileName) {
  // The parent is created first; if that fails, the program key is not attempted and error keeps
  // the parent's code.
  error = CreateKey(AppDefaultsKeyPath, createdAppDefaults);
  if (error == ERROR_SUCCESS)
    error = CreateKey(programKeyPath, createdProgramKey);
  if (error != ERROR_SUCCESS)
    return;
  // The REG_SZ size is in bytes and includes the terminator: "win7" gives 5 wide characters, 10
  // bytes.
  const DWORD size = static_cast<DWORD>((wcslen(versionName) + 1) * sizeof(wchar_t));
  error = RegSetKeyValueW(HKEY_CURRENT_USER, programKeyPath.c_str(), L"Version", REG_SZ, versionName, size);
}

WineAppVersion::~WineAppVersion() {
  // The program key goes before AppDefaults, since RegDeleteKeyW cannot delete a key that still
  // has subkeys.
  if (createdProgramKey)
    RegDeleteKeyW(HKEY_CURRENT_USER, programKeyPath.c_str());
  else
    RegDeleteKeyValueW(HKEY_CURRENT_USER, programKeyPath.c_str(), L"Version");
  if (createdAppDefaults)
    RegDeleteKeyW(HKEY_CURRENT_USER, AppDefaultsKeyPath);
}

} // namespace TestSupport
