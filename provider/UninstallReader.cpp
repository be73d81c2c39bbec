#include "provider/UninstallReader.h"

#include "provider/RegistryText.h"

#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"

#include <windows.h>

using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;

namespace {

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

// One uninstall entry, opened relative to the open uninstall key.
void ReadEntry(const NRegistryKey& uninstall, const std::wstring& name, REGSAM access,
               ApplicationInfoCollection& applications) {
  const NRegistryKey entry(NRegistryKey::Open(uninstall.Handle(), name.c_str(), access));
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

} // namespace

void UninstallReader::Read(HKEY root, unsigned long view, ApplicationInfoCollection& applications) const {
  const REGSAM access = KEY_READ | view;
  const NRegistryKey uninstall(NRegistryKey::Open(root, keyPath, access));
  if (!uninstall.IsOpen())
    return;
  std::wstring name;
  for (DWORD index = 0; uninstall.NextSubKey(index, name); ++index) {
    poll();
    ReadEntry(uninstall, name, access, applications);
  }
}
