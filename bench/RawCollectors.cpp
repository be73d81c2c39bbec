/*
 * Gathers the same inventories as the collectors, using bare Win32 calls. Documents are counted by
 * extension through a recursive Walk that is given the find-first call to use. Shortcuts are each
 * loaded by a new shell link object and counted by the extension of their target. Uninstall
 * entries go through ReadUninstallKey, which RawApplications calls for one root and
 * RawFullerApplications calls for the machine views, the current user and other user SIDs under
 * HKEY_USERS. RawMachine makes the machine-description calls and returns the number of processor
 * records.
 */
#include "RawCollectors.h"

#include <devguid.h>
#include <objbase.h>
#include <sddl.h>
#include <setupapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>

#include <cwchar>

namespace {

// One file name: counted under its extension when it has a dot after its first character.
void CountName(const wchar_t* name, DocumentCounts& counts) {
  // The last dot wins: "a.b.txt" counts under ".txt", "readme" has no dot, and ".profile" (a dot
  // first) is skipped. Keys include the dot and are compared case-sensitively.
  const wchar_t* dot = std::wcsrchr(name, L'.');
  if (dot && dot != name)
    ++counts[dot];
}

// First is a find-first callable with FindFirstFileW's shape, passed down unchanged to every
// level. The folder must end with a backslash.
template <class First> void Walk(const std::wstring& folder, DocumentCounts& counts, First first) {
  WIN32_FIND_DATAW data;
  HANDLE find = first((folder + L"*").c_str(), &data);
  // A folder that cannot be listed contributes nothing.
  if (find == INVALID_HANDLE_VALUE)
    return;
  do {
    const wchar_t* name = data.cFileName;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (std::wcscmp(name, L".") != 0 && std::wcscmp(name, L"..") != 0)
        Walk(folder + name + L"\\", counts, first);
      continue;
    }
    CountName(name, counts);
  } while (FindNextFileW(find, &data));
  // The handle closes only after the loop, so one search stays open per level of depth.
  FindClose(find);
}

} // namespace

void RawWalk(const std::wstring& folder, DocumentCounts& counts) {
  Walk(folder, counts,
       [](const wchar_t* pattern, WIN32_FIND_DATAW* data) { return FindFirstFileW(pattern, data); });
}

void RawWalkEx(const std::wstring& folder, DocumentCounts& counts) {
  Walk(folder, counts, [](const wchar_t* pattern, WIN32_FIND_DATAW* data) {
    // FindExInfoBasic leaves out the short name, and FIND_FIRST_EX_LARGE_FETCH asks for a larger
    // directory buffer per call.
    return FindFirstFileExW(pattern, FindExInfoBasic, data, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
  });
}

void RawShortcuts(const std::wstring& folder, DocumentCounts& counts) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*.lnk").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE)
    return;
  do {
    // Starts empty so that a failure anywhere in the chain leaves no dot and the shortcut goes
    // uncounted.
    wchar_t target[MAX_PATH] = L"";
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    // The && chain stops at the first failure, so GetPath runs only on a loaded link.
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load((folder + data.cFileName).c_str(), STGM_READ)))
      link->GetPath(target, MAX_PATH, nullptr, SLGP_UNCPRIORITY);
    // Released on every pass. A fresh object for every shortcut is the cost being measured.
    if (file)
      file->Release();
    if (link)
      link->Release();
    target[MAX_PATH - 1] = L'\0';
    const wchar_t* dot = std::wcsrchr(target, L'.');
    // The dot must lie in the last path component, so "C:\a.b\file" is rejected. A folder whose
    // name has a dot is excluded by PathIsDirectoryW.
    if (dot && !std::wcschr(dot, L'\\') && !PathIsDirectoryW(target))
      ++counts[dot];
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

namespace {

// No trailing backslash, because RawFullerApplications joins it after a hive name with its own
// backslash.
const wchar_t* const UninstallPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The listed entries of one uninstall key: their texts read, and with details their install date,
// location and size too.
int ReadUninstallKey(HKEY root, const wchar_t* path, REGSAM view, bool details) {
  HKEY uninstall;
  if (RegOpenKeyExW(root, path, 0, KEY_READ | view, &uninstall))
    return 0;
  int listed = 0;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // Reset on every pass because RegEnumKeyExW overwrites it with the name's length. Any nonzero
    // result, including the end of the list, stops the loop.
    DWORD length = 256;
    if (RegEnumKeyExW(uninstall, index, name, &length, nullptr, nullptr, nullptr, nullptr))
      break;
    HKEY entry;
    if (RegOpenKeyExW(uninstall, name, 0, KEY_READ | view, &entry))
      continue;
    DWORD component = 0, size = 4, type = 0;
    // An entry is a system component only when the value reads, is REG_DWORD and equals 1.
    const bool system = !RegQueryValueExW(entry, L"SystemComponent", nullptr, &type,
                                          reinterpret_cast<BYTE*>(&component), &size) &&
                        type == REG_DWORD && component == 1;
    // Updates of another product (ParentKeyName) are not applications either.
    wchar_t text[512];
    DWORD bytes = sizeof(text);
    // Any ParentKeyName that reads successfully marks an update, whatever its type. System
    // components skip this query.
    const bool update = !system && !RegQueryValueExW(entry, L"ParentKeyName", nullptr, nullptr,
                                                     reinterpret_cast<BYTE*>(text), &bytes);
    // Reset because the previous query overwrote bytes with that value's size.
    bytes = sizeof(text);
    // An entry counts only when its DisplayName reads into the 512-character buffer.
    if (!system && !update &&
        !RegQueryValueExW(entry, L"DisplayName", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes)) {
      const wchar_t* const values[] = {L"Publisher", L"DisplayVersion", L"InstallDate", L"InstallLocation",
                                       L"EstimatedSize"};
      // Reads Publisher and DisplayVersion, or all five values with details. The results are
      // discarded, since only the reading is measured.
      for (size_t value = 0; value < (details ? 5 : 2); ++value) {
        bytes = sizeof(text);
        RegQueryValueExW(entry, values[value], nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
      }
      ++listed;
    }
    RegCloseKey(entry);
  }
  RegCloseKey(uninstall);
  return listed;
}

} // namespace

int RawApplications(HKEY root) { return ReadUninstallKey(root, UninstallPath, 0, false); }

int RawFullerApplications() {
  // The machine's views.
  BOOL wow64 = FALSE;
  int listed = 0;
  // Under WOW64 both views are read; otherwise, or when the query fails, only the default view is
  // read.
  if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64)
    listed += ReadUninstallKey(HKEY_LOCAL_MACHINE, UninstallPath, KEY_WOW64_64KEY, true) +
              ReadUninstallKey(HKEY_LOCAL_MACHINE, UninstallPath, KEY_WOW64_32KEY, true);
  else
    listed += ReadUninstallKey(HKEY_LOCAL_MACHINE, UninstallPath, 0, true);
  listed += ReadUninstallKey(HKEY_CURRENT_USER, UninstallPath, 0, true);
  // The current user's SID, whose hive is HKEY_CURRENT_USER, and the other hives named by SIDs.
  wchar_t* current = nullptr;
  HANDLE token;
  // current stays null when the token or SID cannot be read, and then no hive is skipped as the
  // current user's.
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    BYTE user[256];
    DWORD size = sizeof(user);
    if (GetTokenInformation(token, TokenUser, user, size, &size))
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &current);
    CloseHandle(token);
  }
  wchar_t hive[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(HKEY_USERS, index, hive, &length, nullptr, nullptr, nullptr, nullptr))
      break;
    // Keeps SID names only, without an underscore, so .DEFAULT and the _Classes hives are skipped,
    // as is the current user already read through HKEY_CURRENT_USER.
    if (std::wcsncmp(hive, L"S-", 2) != 0 || std::wcschr(hive, L'_') || (current && !_wcsicmp(hive, current)))
      continue;
    listed += ReadUninstallKey(HKEY_USERS, (std::wstring(hive) + L"\\" + UninstallPath).c_str(), 0, true);
  }
  LocalFree(current);
  return listed;
}

int RawMachine() {
  int processors = 0;
  HKEY key;
  if (!RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor", 0, KEY_READ,
                     &key)) {
    wchar_t name[64];
    // The for step resets length before each enumeration call, since each call overwrites it.
    for (DWORD length = 64;
         !RegEnumKeyExW(key, processors, name, &length, nullptr, nullptr, nullptr, nullptr); length = 64) {
      HKEY processor;
      if (!RegOpenKeyExW(key, name, 0, KEY_READ, &processor)) {
        for (const wchar_t* value :
             {L"~MHz", L"Identifier", L"Platform ID", L"ProcessorNameString", L"VendorIdentifier"}) {
          BYTE data[512];
          DWORD size = sizeof(data);
          // The values are read and discarded.
          RegQueryValueExW(processor, value, nullptr, nullptr, data, &size);
        }
        RegCloseKey(processor);
      }
      // Counted even when the subkey cannot be opened, so the result is the number of enumerated
      // subkeys.
      ++processors;
    }
    RegCloseKey(key);
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatusEx(&memory);
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
  // The kind of computer: the batteries are asked through their device interfaces (whose class
  // is the battery setup class's GUID) first, then the devices of the class are looked for.
  SYSTEM_INFO native;
  GetNativeSystemInfo(&native);
  HDEVINFO interfaces =
      SetupDiGetClassDevsW(&GUID_DEVCLASS_BATTERY, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  SP_DEVICE_INTERFACE_DATA interfaceData{};
  interfaceData.cbSize = sizeof(interfaceData);
  // Empty bodies: the enumeration itself is the work being timed.
  for (DWORD index = 0;
       SetupDiEnumDeviceInterfaces(interfaces, nullptr, &GUID_DEVCLASS_BATTERY, index, &interfaceData);
       ++index) {
  }
  SetupDiDestroyDeviceInfoList(interfaces);
  HDEVINFO batteries = SetupDiGetClassDevsW(&GUID_DEVCLASS_BATTERY, nullptr, nullptr, DIGCF_PRESENT);
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; SetupDiEnumDeviceInfo(batteries, index, &device); ++index) {
  }
  SetupDiDestroyDeviceInfoList(batteries);
  // Results are discarded; the calls are made for their cost.
  GetSystemDefaultLangID();
  GetSystemDefaultUILanguage();
  GetUserDefaultLangID();
  GetUserDefaultUILanguage();
  return processors;
}
