/*
 * Writes a test's uninstall entry as a key under the given root through RegistryOverride and
 * deletes that key in the destructor, so the entry lasts as long as the object.
 */
#include "UninstallEntry.h"

#include "tests/support/RegistryOverride.h"

using TestSupport::RegistryOverride;

namespace HostTests {

UninstallEntry::UninstallEntry(HKEY root, const std::wstring& keyName, const std::wstring& displayName,
                               const std::wstring& publisher, const std::wstring& displayVersion,
                               long systemComponent)
    : root(root), path(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + keyName) {
  RegistryOverride::CreateKey(root, path);
  const struct {
    const wchar_t* name;
    const std::wstring& text;
  } texts[] = {{L"DisplayName", displayName}, {L"Publisher", publisher}, {L"DisplayVersion", displayVersion}};
  for (const auto& text : texts)
    if (!text.text.empty())
      RegistryOverride::SetString(root, path, text.name, text.text);
  if (systemComponent >= 0)
    RegistryOverride::SetDword(root, path, L"SystemComponent", static_cast<DWORD>(systemComponent));
}

void UninstallEntry::SetValue(const wchar_t* name, DWORD type, const std::vector<BYTE>& bytes) const {
  RegistryOverride::SetRaw(root, path, name, type, bytes);
}

UninstallEntry::~UninstallEntry() {
  try {
    RegistryOverride::DeleteKey(root, path);
  } catch (...) {
    // A destructor never throws; the key's unique name keeps it apart from later runs.
  }
}

} // namespace HostTests
