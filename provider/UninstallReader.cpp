#include "provider/UninstallReader.h"

#include "provider/RegistryText.h"

#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"

#include <windows.h>

#include <string>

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

// The texts of an entry, kept from one entry to the next so that their room is reused.
struct EntryTexts {
  std::wstring displayName, publisher, version, key;
};

// One uninstall entry, opened relative to the open uninstall key.
void ReadEntry(const NRegistryKey& uninstall, const std::wstring& name, REGSAM access, EntryTexts& texts,
               ApplicationInfoCollection& applications) {
  const NRegistryKey entry(NRegistryKey::Open(uninstall.Handle(), name.c_str(), access));
  if (!entry.IsOpen() || IsSystemComponent(entry) || IsUpdate(entry))
    return;
  ReadTrimmedString(entry, ApplicationInfo::DisplayNameValue, texts.displayName);
  if (texts.displayName.empty())
    return;
  ReadTrimmedString(entry, ApplicationInfo::PublisherValue, texts.publisher);
  ReadTrimmedString(entry, ApplicationInfo::DisplayVersionValue, texts.version);
  // The key: name, publisher and version one space apart, with no blank at its end (the name,
  // which is never empty, has none at its start).
  std::wstring& key = texts.key;
  key.assign(texts.displayName).append(1, L' ').append(texts.publisher).append(1, L' ').append(texts.version);
  TrimEnd(key);
  const CString applicationKey(key);
  if (applications.Contains(applicationKey))
    return;
  CollectionBase<ApplicationInfo>& collection = applications;
  // The collection owns the item from the call on, also when it fails to take it.
  collection.Add(new ApplicationInfo(applicationKey, texts.displayName.c_str(), texts.publisher.c_str(),
                                     texts.version.c_str()));
}

} // namespace

void UninstallReader::Read(HKEY root, unsigned long view, ApplicationInfoCollection& applications) const {
  const REGSAM access = KEY_READ | view;
  const NRegistryKey uninstall(NRegistryKey::Open(root, keyPath, access));
  if (!uninstall.IsOpen())
    return;
  std::wstring name;
  EntryTexts texts;
  for (DWORD index = 0; uninstall.NextSubKey(index, name); ++index) {
    poll();
    ReadEntry(uninstall, name, access, texts, applications);
  }
}
