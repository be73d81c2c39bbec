#include "native/registry/NRegistryKey.h"

#include "native/registry/NRegistryValue.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace Tavrin {
namespace Native {

namespace {

// The counts and longest sizes of a key.
struct KeyInfo {
  DWORD subKeys = 0;
  DWORD longestSubKey = 0; // characters, terminator excluded
  DWORD longestClass = 0;  // characters, terminator excluded
  DWORD values = 0;
  DWORD longestValueName = 0; // characters, terminator excluded
  DWORD largestData = 0;      // bytes
};

// False, with every field 0, when the key cannot be queried (no key, no right to query it, a
// key deleted meanwhile).
bool QueryInfo(HKEY key, KeyInfo& info) {
  info = KeyInfo();
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &info.subKeys, &info.longestSubKey, &info.longestClass,
                       &info.values, &info.longestValueName, &info.largestData, nullptr,
                       nullptr) == ERROR_SUCCESS)
    return true;
  info = KeyInfo();
  return false;
}

KeyInfo QueryInfo(HKEY key) {
  KeyInfo info;
  QueryInfo(key, info);
  return info;
}

// Null and empty names both address the default value, which the platform wants as null.
const wchar_t* ValueName(const wchar_t* name) { return name && *name ? name : nullptr; }

// Gives text room for length characters; when memory runs out, leaves it empty and says so.
bool MakeRoom(std::wstring& text, DWORD length) {
  try {
    text.assign(length, L'\0');
    return true;
  } catch (const std::exception&) {
    text.clear();
    return false;
  }
}

// Cuts text to the length a platform call returned, never beyond the room it had.
void CutTo(std::wstring& text, DWORD length) { text.resize(std::min<std::size_t>(length, text.size())); }

// How often a subkey whose name or class grew between the size query and the read is tried again.
constexpr int MoreDataAttempts = 3;

// One subkey by index, with its class name when className is not null. A name or class that
// grew since the sizes were asked is read again with the new sizes.
bool EnumKey(HKEY key, DWORD index, std::wstring& name, std::wstring* className, FILETIME* lastWriteTime) {
  LONG result = ERROR_MORE_DATA;
  DWORD nameLength = 0;
  DWORD classLength = 0;
  for (int attempt = 0; attempt < MoreDataAttempts && result == ERROR_MORE_DATA; ++attempt) {
    const KeyInfo info = QueryInfo(key);
    if (index >= info.subKeys)
      return false;
    nameLength = info.longestSubKey + 1;
    classLength = info.longestClass + 1;
    if (!MakeRoom(name, nameLength) || (className && !MakeRoom(*className, classLength))) {
      result = ERROR_NOT_ENOUGH_MEMORY;
      break;
    }
    result = RegEnumKeyExW(key, index, &name[0], &nameLength, nullptr, className ? &(*className)[0] : nullptr,
                           className ? &classLength : nullptr, lastWriteTime);
  }
  const bool read = result == ERROR_SUCCESS;
  CutTo(name, read ? nameLength : 0);
  if (className)
    CutTo(*className, read ? classLength : 0);
  return read;
}

// One value by index: its name, and its type and data when value is not null.
bool EnumValueEntry(HKEY key, DWORD index, std::wstring& name, NRegistryValue* value) {
  const KeyInfo info = QueryInfo(key);
  if (index >= info.values)
    return false;
  DWORD nameLength = info.longestValueName + 1;
  DWORD type = REG_NONE;
  DWORD dataSize = info.largestData;
  std::unique_ptr<BYTE[]> data;
  if (value)
    data.reset(new (std::nothrow) BYTE[dataSize]);
  const bool read = MakeRoom(name, nameLength) && (!value || data) &&
                    RegEnumValueW(key, index, &name[0], &nameLength, nullptr, value ? &type : nullptr,
                                  data.get(), value ? &dataSize : nullptr) == ERROR_SUCCESS;
  CutTo(name, read ? nameLength : 0);
  if (value) {
    if (read)
      value->Attach(type, data.release(), std::min(dataSize, info.largestData));
    else
      value->Clear();
  }
  return read;
}

} // namespace

NRegistryKey::Key NRegistryKey::Open(Key parent, const wchar_t* subKey, REGSAM access) {
  HKEY result = nullptr;
  if (RegOpenKeyExW(parent, subKey, 0, access, &result) != ERROR_SUCCESS || !result)
    return NoKey;
  return result;
}

NRegistryKey::Key NRegistryKey::Create(Key parent, const wchar_t* subKey, REGSAM access, wchar_t* className,
                                       DWORD options, SECURITY_ATTRIBUTES* security, DWORD* disposition) {
  HKEY result = nullptr;
  if (RegCreateKeyExW(parent, subKey, 0, className, options, access, security, &result, disposition) !=
          ERROR_SUCCESS ||
      !result)
    return NoKey;
  return result;
}

bool NRegistryKey::IsValidHandle(Key handle) { return handle && handle != NoKey; }

bool NRegistryKey::IsPredefinedHandle(Key handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  return value >= reinterpret_cast<std::uintptr_t>(HKEY_CLASSES_ROOT) &&
         value <= reinterpret_cast<std::uintptr_t>(HKEY_DYN_DATA);
}

NRegistryKey::NRegistryKey(Key handle) : handle(handle ? handle : NoKey) {}

NRegistryKey::NRegistryKey(Key parent, const wchar_t* subKey, REGSAM access)
    : handle(IsValidHandle(parent) ? Open(parent, subKey, access) : NoKey) {}

NRegistryKey::~NRegistryKey() { Close(); }

NRegistryKey::NRegistryKey(NRegistryKey&& other) noexcept : handle(std::exchange(other.handle, NoKey)) {}

NRegistryKey& NRegistryKey::operator=(NRegistryKey&& other) noexcept {
  if (this != &other) {
    Close();
    handle = std::exchange(other.handle, NoKey);
  }
  return *this;
}

bool NRegistryKey::Close() {
  if (!IsOpen() || IsPredefined())
    return true;
  const bool closed = RegCloseKey(handle) == ERROR_SUCCESS;
  handle = NoKey;
  return closed;
}

DWORD NRegistryKey::SubKeyCount() const {
  KeyInfo info;
  return QueryInfo(handle, info) ? info.subKeys : NoCount;
}

DWORD NRegistryKey::ValueCount() const {
  KeyInfo info;
  return QueryInfo(handle, info) ? info.values : NoCount;
}

bool NRegistryKey::IsEmpty() const {
  KeyInfo info;
  return QueryInfo(handle, info) && info.subKeys == 0 && info.values == 0;
}

bool NRegistryKey::EnumSubKey(DWORD index, std::wstring& name, FILETIME* lastWriteTime) const {
  return EnumKey(handle, index, name, nullptr, lastWriteTime);
}

bool NRegistryKey::NextSubKey(DWORD& index, std::wstring& name) const {
  for (;; ++index) {
    if (EnumKey(handle, index, name, nullptr, nullptr))
      return true;
    KeyInfo info;
    if (!QueryInfo(handle, info) || index >= info.subKeys)
      return false;
  }
}

bool NRegistryKey::EnumSubKey(DWORD index, std::wstring& name, std::wstring& className,
                              FILETIME* lastWriteTime) const {
  return EnumKey(handle, index, name, &className, lastWriteTime);
}

bool NRegistryKey::EnumValueName(DWORD index, std::wstring& name) const {
  return EnumValueEntry(handle, index, name, nullptr);
}

bool NRegistryKey::EnumValue(DWORD index, std::wstring& name, NRegistryValue& value) const {
  return EnumValueEntry(handle, index, name, &value);
}

bool NRegistryKey::QueryValue(const wchar_t* name, NRegistryValue& value) const {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(handle, ValueName(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return false;
  std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[size]);
  DWORD read = size;
  if (!data ||
      RegQueryValueExW(handle, ValueName(name), nullptr, &type, data.get(), &read) != ERROR_SUCCESS) {
    value.Clear();
    return false;
  }
  value.Attach(type, data.release(), std::min(read, size));
  return true;
}

bool NRegistryKey::QueryString(const wchar_t* name, std::wstring& text) const {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(handle, ValueName(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_LINK)
    return false;
  // Room for every byte, an odd last one included.
  if (!MakeRoom(text, size / sizeof(wchar_t) + size % sizeof(wchar_t)))
    return false;
  DWORD read = size;
  if (RegQueryValueExW(handle, ValueName(name), nullptr, nullptr, reinterpret_cast<BYTE*>(&text[0]), &read) !=
      ERROR_SUCCESS) {
    text.clear();
    return false;
  }
  // Whole characters only, up to the first terminator: installers write strings without one,
  // with several, or with text after one.
  CutTo(text, std::min(read, size) / sizeof(wchar_t));
  CutTo(text, static_cast<DWORD>(std::min<std::size_t>(text.find(L'\0'), text.size())));
  return true;
}

std::wstring NRegistryKey::GetString(const wchar_t* name) const {
  std::wstring text;
  if (IsOpen())
    QueryString(name, text);
  return text;
}

bool NRegistryKey::SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
  return RegSetValueExW(handle, ValueName(name), 0, type, static_cast<const BYTE*>(data), size) ==
         ERROR_SUCCESS;
}

bool NRegistryKey::SetValue(const wchar_t* name, const NRegistryValue& value) {
  return SetRaw(name, value.Type(), value.Data(), value.Size());
}

bool NRegistryKey::SetString(const wchar_t* name, const wchar_t* text) {
  const DWORD size = text ? static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)) : 0;
  return SetRaw(name, REG_SZ, text, size);
}

bool NRegistryKey::SetBinary(const wchar_t* name, const void* data, DWORD size) {
  return SetRaw(name, REG_BINARY, data, size);
}

bool NRegistryKey::SetDword(const wchar_t* name, DWORD number) {
  return SetRaw(name, REG_DWORD, &number, sizeof(number));
}

bool NRegistryKey::DeleteValue(const wchar_t* name) {
  return RegDeleteValueW(handle, ValueName(name)) == ERROR_SUCCESS;
}

} // namespace Native
} // namespace Tavrin
