#pragma once
// An application's uninstall entry written into the registry of the test prefix for one test and
// deleted again when the object goes. The root may be a predefined one or an open key, such as a
// user's hive under HKEY_USERS. A program started by the test reads the real hives (a
// registry override does not reach it), so the entries go under the real uninstall key, with
// names no real entry has.

#include <windows.h>

#include <string>
#include <vector>

namespace HostTests {

class UninstallEntry {
public:
  // Texts left empty are not written; systemComponent < 0 writes no SystemComponent value.
  UninstallEntry(HKEY root, const std::wstring& keyName, const std::wstring& displayName,
                 const std::wstring& publisher, const std::wstring& displayVersion,
                 long systemComponent = -1);
  ~UninstallEntry();
  UninstallEntry(const UninstallEntry&) = delete;
  UninstallEntry& operator=(const UninstallEntry&) = delete;

  // Another value of the entry, of any type, with exactly these bytes.
  void SetValue(const wchar_t* name, DWORD type, const std::vector<BYTE>& bytes) const;

private:
  HKEY root;
  std::wstring path;
};

} // namespace HostTests
