#include "RawCollectors.h"

#include "native/core/NUniqueHandle.h"

#include <devguid.h>
#include <setupapi.h>

using Tavrin::Native::NDeviceInfoSetHandle;
using Tavrin::Native::NFindHandle;
using Tavrin::Native::NRegistryKeyHandle;

void RawWalk(const std::wstring& folder, std::map<std::wstring, int>& counts) {
  WIN32_FIND_DATAW data;
  const NFindHandle find(FindFirstFileW((folder + L"*").c_str(), &data));
  if (!find)
    return;
  do {
    const std::wstring name = data.cFileName;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (name != L"." && name != L"..")
        RawWalk(folder + name + L"\\", counts);
      continue;
    }
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
      ++counts[name.substr(dot)];
  } while (FindNextFileW(find.Get(), &data));
}

int RawApplications(HKEY root) {
  NRegistryKeyHandle uninstall;
  if (RegOpenKeyExW(root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, KEY_READ,
                    uninstall.Put()))
    return 0;
  int listed = 0;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(uninstall.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr))
      break;
    NRegistryKeyHandle entry;
    if (RegOpenKeyExW(uninstall.Get(), name, 0, KEY_READ, entry.Put()))
      continue;
    DWORD component = 0, size = 4, type = 0;
    const bool system = !RegQueryValueExW(entry.Get(), L"SystemComponent", nullptr, &type,
                                          reinterpret_cast<BYTE*>(&component), &size) &&
                        type == REG_DWORD && component == 1;
    wchar_t text[512];
    DWORD bytes = sizeof(text);
    if (!system && !RegQueryValueExW(entry.Get(), L"DisplayName", nullptr, &type,
                                     reinterpret_cast<BYTE*>(text), &bytes)) {
      for (const wchar_t* value : {L"Publisher", L"DisplayVersion"}) {
        bytes = sizeof(text);
        RegQueryValueExW(entry.Get(), value, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
      }
      ++listed;
    }
  }
  return listed;
}

int RawMachine() {
  int processors = 0;
  NRegistryKeyHandle key;
  if (!RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor", 0, KEY_READ,
                     key.Put())) {
    wchar_t name[64];
    for (DWORD length = 64;
         !RegEnumKeyExW(key.Get(), processors, name, &length, nullptr, nullptr, nullptr, nullptr);
         length = 64) {
      NRegistryKeyHandle processor;
      if (!RegOpenKeyExW(key.Get(), name, 0, KEY_READ, processor.Put())) {
        for (const wchar_t* value :
             {L"~MHz", L"Identifier", L"Platform ID", L"ProcessorNameString", L"VendorIdentifier"}) {
          BYTE data[512];
          DWORD size = sizeof(data);
          RegQueryValueExW(processor.Get(), value, nullptr, nullptr, data, &size);
        }
      }
      ++processors;
    }
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatusEx(&memory);
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
  const NDeviceInfoSetHandle batteries(
      SetupDiGetClassDevsW(&GUID_DEVCLASS_BATTERY, nullptr, nullptr, DIGCF_PRESENT));
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; SetupDiEnumDeviceInfo(batteries.Get(), index, &device); ++index) {
  }
  GetSystemDefaultLangID();
  GetSystemDefaultUILanguage();
  GetUserDefaultLangID();
  GetUserDefaultUILanguage();
  return processors;
}
