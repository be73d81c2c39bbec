#include "native/facts/UninstallEntries.h"

#include "native/facts/TrimmedText.h"
#include "native/registry/NRegistryValue.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

// Entries marked as system components (a DWORD of exactly 1) are not shown to the user.
bool IsSystemComponent(const NRegistryKey& entry, const wchar_t* name) {
  NRegistryValue value;
  return entry.QueryValue(name, value) && !value.IsEmpty() && value.IsDwordType() && value.GetDword() == 1;
}

// An entry that names a parent product is an update of it: the system lists it among the
// installed updates, not among the programs.
const wchar_t* const ParentKeyNameValue = L"ParentKeyName";

bool IsUpdate(const NRegistryKey& entry) {
  NRegistryValue value;
  return entry.QueryValue(ParentKeyNameValue, value);
}

// The texts of a listed entry; false for an entry the list leaves out.
bool ReadListedTexts(const NRegistryKey& entry, const UninstallValueNames& names,
                     UninstallEntryTexts& texts) {
  if (IsSystemComponent(entry, names.systemComponent) || IsUpdate(entry))
    return false;
  ReadTrimmedString(entry, names.displayName, texts.displayName);
  if (texts.displayName.empty())
    return false;
  ReadTrimmedString(entry, names.publisher, texts.publisher);
  ReadTrimmedString(entry, names.displayVersion, texts.version);
  // The name, which is never empty, has no blank at its start.
  std::wstring& key = texts.key;
  key.assign(texts.displayName).append(1, L' ').append(texts.publisher).append(1, L' ').append(texts.version);
  TrimEnd(key);
  return true;
}

} // namespace

void ReadUninstallEntries(NRegistryKey::Key root, const wchar_t* keyPath, unsigned long view,
                          const UninstallValueNames& names, const std::function<void()>& poll,
                          const ListedUninstallEntry& listed) {
  const REGSAM access = KEY_READ | view;
  const NRegistryKey uninstall(NRegistryKey::Open(root, keyPath, access));
  if (!uninstall.IsOpen())
    return;
  std::wstring name;
  UninstallEntryTexts texts;
  for (DWORD index = 0; uninstall.NextSubKey(index, name); ++index) {
    poll();
    const NRegistryKey entry(NRegistryKey::Open(uninstall.Handle(), name.c_str(), access));
    if (entry.IsOpen() && ReadListedTexts(entry, names, texts))
      listed(entry, texts);
  }
}

} // namespace Native
} // namespace Tavrin
