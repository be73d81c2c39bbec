#include "provider/DataProvider.h"
#include "provider/RegistryText.h"

#include "native/core/Exception.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/system/Kernel32Function.h"

#include <windows.h>

using Tavrin::Native::Kernel32Function;
using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;
using Tavrin::Native::OperationCanceledException;

const CString DataProvider::UninstallSoftwareKeyPath =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

namespace {

// The provider's callback member itself, so that a callback changed at a poll takes effect at
// the next one.
using CancelCallback = void (*)();

// Entries marked as system components (a DWORD of exactly 1) are not shown to the user.
bool IsSystemComponent(const NRegistryKey& key) {
  NRegistryValue value;
  return key.QueryValue(ApplicationInfo::SystemComponentValue, value) && !value.IsEmpty() &&
         value.IsDwordType() && value.GetDword() == 1;
}

// An entry that names a parent product is an update of it: the system lists it among the
// installed updates, not among the programs.
const wchar_t* const ParentKeyNameValue = L"ParentKeyName";

bool IsUpdate(const NRegistryKey& key) {
  NRegistryValue value;
  return key.QueryValue(ParentKeyNameValue, value);
}

// One uninstall entry: added unless it is a system component or an update, has no display name,
// or the collection holds an entry with the same name, publisher and version already.
void CollectEntry(HKEY root, REGSAM access, const CString& entryPath,
                  ApplicationInfoCollection& applications) {
  NRegistryKey entry(NRegistryKey::Open(root, entryPath, access));
  if (!entry.IsOpen() || IsSystemComponent(entry) || IsUpdate(entry))
    return;
  const CString displayName = TrimmedString(entry, ApplicationInfo::DisplayNameValue);
  if (displayName.IsEmpty())
    return;
  const CString publisher = TrimmedString(entry, ApplicationInfo::PublisherValue);
  const CString version = TrimmedString(entry, ApplicationInfo::DisplayVersionValue);
  CString key;
  key.Format(L"%s %s %s", displayName.GetString(), publisher.GetString(), version.GetString());
  key.Trim();
  if (applications.Contains(key))
    return;
  CollectionBase<ApplicationInfo>& collection = applications;
  // The collection owns the item from the call on, also when it fails to take it.
  collection.Add(new ApplicationInfo(key, displayName, publisher, version));
}

// The entries of one hive's uninstall key, seen through one registry view (0: the process's own).
// The cancel callback is polled once per entry, before the entry is read.
void CollectUninstallKey(HKEY root, REGSAM view, const CString& keyPath, const CancelCallback& poll,
                         ApplicationInfoCollection& applications) {
  const REGSAM access = KEY_READ | view;
  NRegistryKey uninstall(NRegistryKey::Open(root, keyPath, access));
  if (!uninstall.IsOpen())
    return;
  try {
    std::wstring name;
    for (DWORD index = 0; uninstall.NextSubKey(index, name); ++index) {
      if (poll)
        poll();
      CollectEntry(root, access, keyPath + name.c_str(), applications);
    }
  } catch (OperationCanceledException&) {
    uninstall.Close();
    throw;
  }
}

// Whether this 32-bit process runs on 64-bit Windows, where the machine's uninstall key has a
// 64-bit and a 32-bit view. The check is looked up at run time: older systems lack it.
bool RunsUnderWow64() {
  auto isWow64Process = Kernel32Function<BOOL(WINAPI*)(HANDLE, PBOOL)>("IsWow64Process");
  BOOL wow64 = FALSE;
  return isWow64Process && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

} // namespace

// The machine's entries, then the user's. Under WOW64 the machine's 64-bit view comes before its
// 32-bit view, so that 64-bit applications are listed too.
void DataProvider::CollectApplications(ApplicationInfoCollection& applications) {
  if (RunsUnderWow64()) {
    CollectUninstallKey(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, UninstallSoftwareKeyPath, m_cancelCallback,
                        applications);
    CollectUninstallKey(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, UninstallSoftwareKeyPath, m_cancelCallback,
                        applications);
  } else {
    CollectApplicationsInHKEY(HKEY_LOCAL_MACHINE, applications);
  }
  CollectApplicationsInHKEY(HKEY_CURRENT_USER, applications);
}

void DataProvider::CollectApplicationsInHKEY(HKEY root, ApplicationInfoCollection& applications) {
  CollectUninstallKey(root, 0, UninstallSoftwareKeyPath, m_cancelCallback, applications);
}
