// The whole-branch operations of NRegistryKey: removal, copying, hive files and path arithmetic.
// The walks keep their own stack of open keys instead of recursing, so a deep tree cannot exhaust
// the thread's stack. They open every subkey as itself, so a registry link inside a branch is met
// as the link and never followed out of the branch (LinkKeys.h).

#include "native/registry/NRegistryKey.h"

#include "native/registry/LinkKeys.h"
#include "native/registry/NRegistryValue.h"
#include "native/system/OSVersionRecord.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace Tavrin {
namespace Native {

namespace {

std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

// Both counts of a key; false when they cannot be read.
bool QueryCounts(HKEY key, DWORD& subKeys, DWORD& values) {
  subKeys = 0;
  values = 0;
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                          nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool Opens(HKEY root, const std::wstring& path, REGSAM access) {
  return NRegistryKey(root, path.c_str(), access).IsOpen();
}

// The full name of any key. A predefined root is no kernel handle and opening it again yields the
// same root, so it is named through its first subkey; empty when it has none.
std::wstring FullKeyName(HKEY key) {
  if (!NRegistryKey::IsPredefinedHandle(key))
    return QueryKeyName(key);
  std::wstring child;
  if (!NRegistryKey(key).EnumSubKey(0, child, nullptr))
    return std::wstring();
  // As itself: a link's name would be its target's, anywhere in the registry.
  const NRegistryKey opened(key, child.c_str(), KEY_QUERY_VALUE, REG_OPTION_OPEN_LINK);
  const std::wstring name = opened.IsOpen() ? QueryKeyName(opened.Handle()) : std::wstring();
  const std::size_t last = name.rfind(L'\\');
  return last == std::wstring::npos ? std::wstring() : name.substr(0, last);
}

// Whether inner lies strictly below outer. When the keys cannot be named the answer is yes: a copy
// that cannot be shown to stay outside its source is not started.
bool LiesBelow(HKEY inner, HKEY outer) {
  DWORD subKeys = 0;
  DWORD values = 0;
  if (QueryCounts(outer, subKeys, values) && subKeys == 0)
    return false;
  const std::wstring innerName = FullKeyName(inner);
  const std::wstring outerName = FullKeyName(outer);
  if (innerName.empty() || outerName.empty())
    return true;
  return innerName.size() > outerName.size() && innerName.compare(0, outerName.size(), outerName) == 0 &&
         innerName[outerName.size()] == L'\\';
}

// Every value of source into destination, empty ones included. False when a value could not be
// read or written; the others are written all the same.
bool CopyValues(const NRegistryKey& source, NRegistryKey& destination) {
  bool copied = true;
  DWORD index = 0;
  std::wstring name;
  NRegistryValue value;
  for (; source.EnumValue(index, name, value); ++index) {
    if (!destination.SetValue(name.c_str(), value))
      copied = false;
  }
  // An entry below the count that could not be read ended the walk early.
  return copied && index >= source.ValueCount();
}

// The destination's subkey for a copied subkey, a link or not. An existing subkey of the same kind
// is taken as it is; one of the other kind is refused (an empty result), since a link in the
// destination is never written through and an ordinary key cannot be made a link. A missing one is
// created, as a link when a link is copied.
NRegistryKey DestinationChild(HKEY parent, const std::wstring& name, bool link) {
  NRegistryKey existing(parent, name.c_str(), KEY_ALL_ACCESS, REG_OPTION_OPEN_LINK);
  if (existing.IsOpen())
    return IsLink(parent, name.c_str(), existing) == link ? std::move(existing) : NRegistryKey();
  if (existing.LastError() != ERROR_FILE_NOT_FOUND)
    return NRegistryKey();
  DWORD disposition = 0;
  NRegistryKey created(NRegistryKey::Create(parent, name.c_str(), KEY_ALL_ACCESS, nullptr,
                                            link ? REG_OPTION_CREATE_LINK : 0, nullptr, &disposition));
  // A key of that name that appeared meanwhile may be a link, which the creation followed.
  return disposition == REG_CREATED_NEW_KEY ? std::move(created) : NRegistryKey();
}

} // namespace

bool NRegistryKey::DeleteKey(Key parent, const wchar_t* subKey) {
  return DeleteKey(parent, subKey, OSVersion());
}

bool NRegistryKey::DeleteKey(Key parent, const wchar_t* subKey, const OSVersionRecord& system) {
  if (!subKey || !*subKey)
    return false;
  if (system.IsWin9x)
    return RegDeleteKeyW(parent, subKey) == ERROR_SUCCESS;
  if (system.IsWinNT)
    return DeleteKeyTree(parent, subKey);
  return false;
}

bool NRegistryKey::DeleteKeyTree(Key parent, const wchar_t* subKey) {
  // An empty name would address the parent itself.
  if (!subKey || !*subKey)
    return false;
  // Each level is a key opened as itself; a link is deleted as it is, without looking below it.
  struct Level {
    NRegistryKey key;
    bool link;
  };
  std::vector<Level> levels;
  NRegistryKey top(parent, subKey, KEY_ALL_ACCESS, REG_OPTION_OPEN_LINK);
  if (!top.IsOpen())
    return false;
  const bool topIsLink = IsLink(parent, subKey, top);
  levels.push_back(Level{std::move(top), topIsLink});
  while (!levels.empty()) {
    Level& level = levels.back();
    std::wstring name;
    if (!level.link && level.key.EnumSubKey(0, name, nullptr)) {
      NRegistryKey child(level.key.Handle(), name.c_str(), KEY_ALL_ACCESS, REG_OPTION_OPEN_LINK);
      if (!child.IsOpen())
        return false;
      const bool link = IsLink(level.key.Handle(), name.c_str(), child);
      levels.push_back(Level{std::move(child), link});
      continue;
    }
    // No subkey is left (or the last one could not be read, which the deletion then reports).
    if (!DeleteOpenKey(level.key))
      return false;
    levels.pop_back();
  }
  return true;
}

bool NRegistryKey::LoadHive(Key parent, const wchar_t* subKey, const wchar_t* fileName) {
  return RegLoadKeyW(parent, subKey, fileName) == ERROR_SUCCESS;
}

bool NRegistryKey::KeyExists(Key parent, const wchar_t* subKey) {
  return NRegistryKey(parent, subKey, KEY_READ).IsOpen();
}

bool NRegistryKey::IsKeyEmpty(Key parent, const wchar_t* subKey) {
  LONG result = ERROR_SUCCESS;
  bool empty = false;
  {
    const NRegistryKey key(parent, subKey, KEY_READ);
    empty = key.IsOpen() ? key.IsEmpty() : key.LastError() == ERROR_FILE_NOT_FOUND;
    result = key.LastError();
  }
  SetLastError(static_cast<DWORD>(result)); // after the key is closed
  return empty;
}

std::wstring NRegistryKey::ParentPath(const wchar_t* path) {
  const std::wstring text = Text(path);
  const std::size_t last = text.rfind(L'\\');
  return last == std::wstring::npos ? std::wstring() : text.substr(0, last);
}

std::wstring NRegistryKey::LeafName(const wchar_t* path) {
  const std::wstring text = Text(path);
  const std::size_t last = text.rfind(L'\\');
  return last == std::wstring::npos ? text : text.substr(last + 1);
}

std::wstring NRegistryKey::TopRemovablePath(Key root, const wchar_t* path) {
  std::wstring current = Text(path);
  // The branch's own key stays open during the climb, as the subkey that its parents may hold.
  const NRegistryKey branch(root, current.c_str(), KEY_ALL_ACCESS);
  const DWORD allowed = branch.IsOpen() ? 1 : 0;
  while (!current.empty()) {
    const std::wstring parentPath = ParentPath(current.c_str());
    const NRegistryKey parent(root, parentPath.c_str(), KEY_READ);
    DWORD subKeys = 0;
    DWORD values = 0;
    // A parent that cannot be seen into is never taken away.
    if (!parent.IsOpen() || !QueryCounts(parent.Handle(), subKeys, values) || values > 0 || subKeys > allowed)
      return current;
    current = parentPath;
  }
  return current;
}

std::wstring NRegistryKey::NearestExistingPath(Key root, const wchar_t* path) {
  std::wstring current = Text(path);
  while (!current.empty() && !Opens(root, current, KEY_ALL_ACCESS))
    current = ParentPath(current.c_str());
  return current;
}

std::wstring NRegistryKey::TopMissingPath(Key root, const wchar_t* path) {
  std::wstring previous;
  std::wstring current = Text(path);
  while (!Opens(root, current, KEY_ALL_ACCESS)) {
    if (current.empty())
      break;
    previous = current;
    current = ParentPath(current.c_str());
  }
  return previous;
}

std::wstring NRegistryKey::UniqueKeyPath(Key root, const wchar_t* path, const wchar_t* prefix) {
  const std::wstring parent = ParentPath(path);
  const std::wstring base = Text(prefix) + LeafName(path);
  const std::wstring stem = parent.empty() ? base : parent + L'\\' + base;
  for (unsigned long number = 0;; ++number) {
    std::wstring candidate = stem + std::to_wstring(number);
    // A link takes its name also when its target is missing (which creating the name would make).
    if (!NRegistryKey(root, candidate.c_str(), KEY_READ, REG_OPTION_OPEN_LINK).IsOpen())
      return candidate;
  }
}

bool NRegistryKey::CopyTree(NRegistryKey& destination, const NRegistryKey& source) {
  if (!destination.IsOpen() || !source.IsOpen() || LiesBelow(destination.Handle(), source.Handle()))
    return false;
  if (!CopyValues(source, destination))
    return false;
  // One level per open pair of keys; the first level borrows the caller's keys.
  struct Level {
    NRegistryKey ownedSource;
    NRegistryKey ownedDestination;
    Key source;
    Key destination;
    DWORD next;
  };
  std::vector<Level> levels;
  levels.push_back(Level{NRegistryKey(), NRegistryKey(), source.Handle(), destination.Handle(), 0});
  while (!levels.empty()) {
    Level& level = levels.back();
    const NRegistryKey& from = level.ownedSource.IsOpen() ? level.ownedSource : source;
    std::wstring name;
    if (!from.EnumSubKey(level.next, name, nullptr)) {
      // An entry below the count that could not be read ended the walk early.
      if (level.next < from.SubKeyCount())
        return false;
      levels.pop_back();
      continue;
    }
    ++level.next;
    NRegistryKey childSource(level.source, name.c_str(), KEY_ALL_ACCESS, REG_OPTION_OPEN_LINK);
    if (!childSource.IsOpen())
      return false;
    const bool link = IsLink(level.source, name.c_str(), childSource);
    NRegistryKey childDestination = DestinationChild(level.destination, name, link);
    if (!childDestination.IsOpen() || !CopyValues(childSource, childDestination))
      return false;
    // A link is copied as a link: its values, its target's name among them, and nothing below.
    if (link)
      continue;
    const Key sourceHandle = childSource.Handle();
    const Key destinationHandle = childDestination.Handle();
    levels.push_back(
        Level{std::move(childSource), std::move(childDestination), sourceHandle, destinationHandle, 0});
  }
  return true;
}

bool NRegistryKey::DeleteSubKey(const wchar_t* name) { return DeleteKey(handle.Get(), name); }

bool NRegistryKey::Save(const wchar_t* fileName) const {
  return RegSaveKeyW(handle.Get(), fileName, nullptr) == ERROR_SUCCESS;
}

bool NRegistryKey::Restore(const wchar_t* fileName) {
  return RegRestoreKeyW(handle.Get(), fileName, 0) == ERROR_SUCCESS;
}

bool NRegistryKey::CopyTo(NRegistryKey& destination) const { return CopyTree(destination, *this); }

} // namespace Native
} // namespace Tavrin
