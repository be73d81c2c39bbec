#include "UninstallEntry.h"

#include <stdexcept>

namespace HostTests {

namespace {

const wchar_t* const UninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  if (text.empty())
    return;
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

} // namespace

UninstallEntry::UninstallEntry(HKEY root, const std::wstring& keyName, const std::wstring& displayName,
                               const std::wstring& publisher, const std::wstring& displayVersion,
                               long systemComponent)
    : root(root), path(std::wstring(UninstallKey) + keyName) {
  HKEY key = nullptr;
  const LONG status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS)
    throw std::runtime_error("UninstallEntry: RegCreateKeyExW failed, error " + std::to_string(status));
  SetText(key, L"DisplayName", displayName);
  SetText(key, L"Publisher", publisher);
  SetText(key, L"DisplayVersion", displayVersion);
  if (systemComponent >= 0) {
    const DWORD value = static_cast<DWORD>(systemComponent);
    RegSetValueExW(key, L"SystemComponent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
  RegCloseKey(key);
}

UninstallEntry::~UninstallEntry() { RegDeleteTreeW(root, path.c_str()); }

} // namespace HostTests
