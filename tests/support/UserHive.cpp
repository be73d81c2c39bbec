/*
 * Makes an empty hive file by saving a scratch key, loads that file under HKEY_USERS\<name>, and
 * unloads it on destruction; each registry step holds the backup or restore privilege only for its
 * own call, through a TokenPrivilege on the stack.
 */
#include "UserHive.h"

#include "TokenPrivilege.h"

#include <windows.h>

#include <stdexcept>

namespace TestSupport {

namespace {

// An empty hive file, saved from an empty key made for the purpose.
void SaveEmptyHive(const std::wstring& file) {
  // The process id keeps the scratch keys of concurrent test processes apart.
  const std::wstring scratch = L"Software\\TavrinTests\\EmptyHive-" + std::to_wstring(GetCurrentProcessId());
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, scratch.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create the key of an empty hive");
  const TokenPrivilege backup(L"SeBackupPrivilege", true);
  const LONG saved = RegSaveKeyW(key, file.c_str(), nullptr);
  RegCloseKey(key);
  // The scratch key is deleted before the save result is checked, so a failed save leaves no key
  // behind.
  RegDeleteKeyW(HKEY_CURRENT_USER, scratch.c_str());
  if (saved != ERROR_SUCCESS)
    throw std::runtime_error("cannot save an empty hive: error " + std::to_string(saved));
}

} // namespace

UserHive::UserHive(const std::wstring& name) : name(name) {
  const std::wstring file = folder.PathOf(L"NTUSER.DAT");
  SaveEmptyHive(file);
  const TokenPrivilege restore(L"SeRestorePrivilege", true);
  const LONG loaded = RegLoadKeyW(HKEY_USERS, name.c_str(), file.c_str());
  if (loaded != ERROR_SUCCESS)
    throw std::runtime_error("cannot load a hive under HKEY_USERS: error " + std::to_string(loaded));
}

UserHive::~UserHive() {
  const TokenPrivilege restore(L"SeRestorePrivilege", true);
  RegUnLoadKeyW(HKEY_USERS, name.c_str());
}

} // namespace TestSupport
