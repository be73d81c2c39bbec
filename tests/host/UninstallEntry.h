#pragma once
// An application's uninstall entry written into the registry of the test prefix for one test and
// deleted again when the object goes. A program started by the test reads the real hives (a
// registry override does not reach it), so the entries go under the real uninstall key, with
// names no real entry has.

#include <windows.h>

#include <string>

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

private:
  HKEY root;
  std::wstring path;
};

} // namespace HostTests
