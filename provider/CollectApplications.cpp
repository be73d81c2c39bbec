#include "provider/DataProvider.h"
#include "provider/UninstallReader.h"

#include "native/system/NativeSystemInfo.h"

#include <windows.h>

const CString DataProvider::UninstallSoftwareKeyPath =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The machine's entries, then the user's. Under WOW64 the machine's 64-bit view comes before its
// 32-bit view, so that 64-bit applications are listed too.
void DataProvider::CollectApplications(ApplicationInfoCollection& applications) {
  const UninstallReader reader(UninstallSoftwareKeyPath, CancelPoll(cancelCallback));
  if (Tavrin::Native::RunsUnderWow64()) {
    reader.Read(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, applications);
    reader.Read(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, applications);
  } else {
    CollectApplicationsInHKEY(HKEY_LOCAL_MACHINE, applications);
  }
  CollectApplicationsInHKEY(HKEY_CURRENT_USER, applications);
}

void DataProvider::CollectApplicationsInHKEY(HKEY root, ApplicationInfoCollection& applications) {
  UninstallReader(UninstallSoftwareKeyPath, CancelPoll(cancelCallback)).Read(root, 0, applications);
}
