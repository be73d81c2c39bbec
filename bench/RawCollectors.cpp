#include "RawCollectors.h"

#include <devguid.h>
#include <objbase.h>
#include <setupapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

namespace {

// One file name: counted under its extension when it has a dot after its first character.
void CountName(const wchar_t* name, DocumentCounts& counts) {
  const wchar_t* dot = std::wcsrchr(name, L'.');
  if (dot && dot != name)
    ++counts[dot];
}

template <class First> void Walk(const std::wstring& folder, DocumentCounts& counts, First first) {
  WIN32_FIND_DATAW data;
  HANDLE find = first((folder + L"*").c_str(), &data);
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
  FindClose(find);
}

} // namespace

void RawWalk(const std::wstring& folder, DocumentCounts& counts) {
  Walk(folder, counts,
       [](const wchar_t* pattern, WIN32_FIND_DATAW* data) { return FindFirstFileW(pattern, data); });
}

void RawWalkEx(const std::wstring& folder, DocumentCounts& counts) {
  Walk(folder, counts, [](const wchar_t* pattern, WIN32_FIND_DATAW* data) {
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
    wchar_t target[MAX_PATH] = L"";
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load((folder + data.cFileName).c_str(), STGM_READ)))
      link->GetPath(target, MAX_PATH, nullptr, SLGP_UNCPRIORITY);
    if (file)
      file->Release();
    if (link)
      link->Release();
    target[MAX_PATH - 1] = L'\0';
    const wchar_t* dot = std::wcsrchr(target, L'.');
    if (dot && !std::wcschr(dot, L'\\') && !PathIsDirectoryW(target))
      ++counts[dot];
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

int RawApplications(HKEY root) {
  HKEY uninstall;
  if (RegOpenKeyExW(root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, KEY_READ,
                    &uninstall))
    return 0;
  int listed = 0;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(uninstall, index, name, &length, nullptr, nullptr, nullptr, nullptr))
      break;
    HKEY entry;
    if (RegOpenKeyExW(uninstall, name, 0, KEY_READ, &entry))
      continue;
    DWORD component = 0, size = 4, type = 0;
    const bool system = !RegQueryValueExW(entry, L"SystemComponent", nullptr, &type,
                                          reinterpret_cast<BYTE*>(&component), &size) &&
                        type == REG_DWORD && component == 1;
    // Updates of another product (ParentKeyName) are not applications either.
    wchar_t text[512];
    DWORD bytes = sizeof(text);
    const bool update = !system && !RegQueryValueExW(entry, L"ParentKeyName", nullptr, nullptr,
                                                     reinterpret_cast<BYTE*>(text), &bytes);
    bytes = sizeof(text);
    if (!system && !update &&
        !RegQueryValueExW(entry, L"DisplayName", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes)) {
      for (const wchar_t* value : {L"Publisher", L"DisplayVersion"}) {
        bytes = sizeof(text);
        RegQueryValueExW(entry, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
      }
      ++listed;
    }
    RegCloseKey(entry);
  }
  RegCloseKey(uninstall);
  return listed;
}

int RawMachine() {
  int processors = 0;
  HKEY key;
  if (!RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor", 0, KEY_READ,
                     &key)) {
    wchar_t name[64];
    for (DWORD length = 64;
         !RegEnumKeyExW(key, processors, name, &length, nullptr, nullptr, nullptr, nullptr); length = 64) {
      HKEY processor;
      if (!RegOpenKeyExW(key, name, 0, KEY_READ, &processor)) {
        for (const wchar_t* value :
             {L"~MHz", L"Identifier", L"Platform ID", L"ProcessorNameString", L"VendorIdentifier"}) {
          BYTE data[512];
          DWORD size = sizeof(data);
          RegQueryValueExW(processor, value, nullptr, nullptr, data, &size);
        }
        RegCloseKey(processor);
      }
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
  GetSystemDefaultLangID();
  GetSystemDefaultUILanguage();
  GetUserDefaultLangID();
  GetUserDefaultUILanguage();
  return processors;
}
