#pragma once
// A user's hive loaded under HKEY_USERS for the length of a test, as Windows loads the hive of a
// user who logs on: an empty hive file is saved into a folder of its own (RegSaveKeyW, with the
// backup privilege) and loaded as HKEY_USERS\<name> (RegLoadKeyW, with the restore privilege). The
// test writes into it through HKEY_USERS like into any key; the object unloads the hive and
// removes its file when it goes. Loaded hives belong to the wine server, so other processes of the
// prefix see it too.

#include "TempFolder.h"

#include <string>

namespace TestSupport {

class UserHive {
public:
  // Throws std::runtime_error when the hive cannot be made or loaded (a name in use, for one).
  explicit UserHive(const std::wstring& name);
  // Unloads the hive; never throws. Keys of the hive still open keep it from unloading.
  ~UserHive();
  UserHive(const UserHive&) = delete;
  UserHive& operator=(const UserHive&) = delete;

  const std::wstring& Name() const { return name; }

private:
  std::wstring name;
  TempFolder folder{L"TavrinHive"};
};

} // namespace TestSupport
