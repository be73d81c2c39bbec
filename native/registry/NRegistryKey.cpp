#include "native/registry/NRegistryKey.h"

#include "native/registry/NRegistryValue.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace Tavrin {
namespace Native {

namespace {

// The counts and longest sizes of a key, all 0 when the key cannot be queried (result tells).
struct KeyInfo {
  DWORD subKeys = 0;
  DWORD longestSubKey = 0; // characters, terminator excluded
  DWORD longestClass = 0;  // characters, terminator excluded
  DWORD values = 0;
  DWORD longestValueName = 0; // characters, terminator excluded
  DWORD largestData = 0;      // bytes
};

KeyInfo QueryInfo(HKEY key, LONG& result) {
  KeyInfo info;
  result =
      RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &info.subKeys, &info.longestSubKey, &info.longestClass,
                       &info.values, &info.longestValueName, &info.largestData, nullptr, nullptr);
  if (result != ERROR_SUCCESS)
    info = KeyInfo();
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

// The result of an operation that could not make its platform call for want of memory.
constexpr LONG OutOfMemory = ERROR_NOT_ENOUGH_MEMORY;

// The end of an enumeration: the index is at or past the count (or the count cannot be read).
bool PastTheEnd(DWORD index, DWORD count, LONG& result) {
  if (index < count)
    return false;
  if (result == ERROR_SUCCESS)
    result = ERROR_NO_MORE_ITEMS;
  return true;
}

// How often a subkey whose name or class grew between the size query and the read is tried again.
constexpr int MoreDataAttempts = 3;

// One subkey by index with its class name: the sizes are asked before every read. A name or class
// that grew since the sizes were asked is read again with the new sizes.
bool EnumKeyWithClass(HKEY key, DWORD index, std::wstring& name, std::wstring& className,
                      FILETIME* lastWriteTime, LONG& result) {
  DWORD nameLength = 0;
  DWORD classLength = 0;
  bool read = false;
  for (int attempt = 0; attempt < MoreDataAttempts; ++attempt) {
    const KeyInfo info = QueryInfo(key, result);
    if (PastTheEnd(index, info.subKeys, result))
      return false;
    nameLength = info.longestSubKey + 1;
    classLength = info.longestClass + 1;
    result = OutOfMemory;
    read = MakeRoom(name, nameLength) && MakeRoom(className, classLength) &&
           (result = RegEnumKeyExW(key, index, &name[0], &nameLength, nullptr, &className[0], &classLength,
                                   lastWriteTime)) == ERROR_SUCCESS;
    if (result != ERROR_MORE_DATA)
      break;
  }
  CutTo(name, read ? nameLength : 0);
  CutTo(className, read ? classLength : 0);
  return read;
}

// Room for a subkey name: on the stack for the names keys usually have, else on the heap.
class NameBuffer {
public:
  // Room for length characters, the terminator included; null when memory runs out.
  wchar_t* Room(DWORD length) {
    if (length <= Local)
      return local;
    heap.reset(new (std::nothrow) wchar_t[length]);
    return heap.get();
  }

private:
  static constexpr DWORD Local = 256;
  wchar_t local[Local];
  std::unique_ptr<wchar_t[]> heap;
};

// One subkey name by index. The longest name is asked of the key at the first index and kept for
// the following ones, and asked again only when a name does not fit (it grew meanwhile): asking
// before every step would make a listing quadratic, since the system finds the longest name by
// looking at every subkey. The end of the listing is the enumeration call's own answer.
bool EnumKeyName(HKEY key, DWORD index, std::wstring& name, FILETIME* lastWriteTime, LONG& result,
                 DWORD& longestName) {
  const auto askSizes = [&] {
    const KeyInfo info = QueryInfo(key, result);
    if (PastTheEnd(index, info.subKeys, result))
      return false;
    longestName = info.longestSubKey;
    return true;
  };
  if ((index == 0 || longestName == NRegistryKey::UnknownLength) && !askSizes())
    return false;
  NameBuffer buffer;
  DWORD nameLength = 0;
  wchar_t* room = nullptr;
  for (int attempt = 0; attempt < MoreDataAttempts; ++attempt) {
    nameLength = longestName + 1;
    room = buffer.Room(nameLength);
    result = room ? RegEnumKeyExW(key, index, room, &nameLength, nullptr, nullptr, nullptr, lastWriteTime)
                  : OutOfMemory;
    if (result != ERROR_MORE_DATA || !askSizes())
      break;
  }
  if (result == ERROR_NO_MORE_ITEMS)
    return false;
  if (result != ERROR_SUCCESS) {
    name.clear();
    return false;
  }
  try {
    name.assign(room, std::min(nameLength, longestName + 1));
  } catch (const std::exception&) {
    name.clear();
    result = OutOfMemory;
    return false;
  }
  return true;
}

// One value by index: its name, and its type and data when value is not null.
bool EnumValueEntry(HKEY key, DWORD index, std::wstring& name, NRegistryValue* value, LONG& result) {
  const KeyInfo info = QueryInfo(key, result);
  if (PastTheEnd(index, info.values, result))
    return false;
  DWORD nameLength = info.longestValueName + 1;
  DWORD type = REG_NONE;
  DWORD dataSize = info.largestData;
  std::unique_ptr<BYTE[]> data;
  if (value)
    data.reset(new (std::nothrow) BYTE[dataSize]);
  result = OutOfMemory;
  const bool read =
      MakeRoom(name, nameLength) && (!value || data) &&
      (result = RegEnumValueW(key, index, &name[0], &nameLength, nullptr, value ? &type : nullptr, data.get(),
                              value ? &dataSize : nullptr)) == ERROR_SUCCESS;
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

NRegistryKey::Key NRegistryKey::Open(Key parent, const wchar_t* subKey, REGSAM access, DWORD options) {
  HKEY result = nullptr;
  const LONG error = RegOpenKeyExW(parent, subKey, options, access, &result);
  SetLastError(static_cast<DWORD>(error));
  if (error != ERROR_SUCCESS || !result)
    return NoKey;
  return result;
}

NRegistryKey::Key NRegistryKey::Create(Key parent, const wchar_t* subKey, REGSAM access, wchar_t* className,
                                       DWORD options, SECURITY_ATTRIBUTES* security, DWORD* disposition) {
  HKEY result = nullptr;
  const LONG error =
      RegCreateKeyExW(parent, subKey, 0, className, options, access, security, &result, disposition);
  SetLastError(static_cast<DWORD>(error));
  if (error != ERROR_SUCCESS || !result)
    return NoKey;
  return result;
}

bool NRegistryKey::IsValidHandle(Key handle) { return handle && handle != NoKey; }

bool NRegistryKey::IsPredefinedHandle(Key handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  return value >= reinterpret_cast<std::uintptr_t>(HKEY_CLASSES_ROOT) &&
         value <= reinterpret_cast<std::uintptr_t>(HKEY_DYN_DATA);
}

NRegistryKey::NRegistryKey(Key adopted) : handle(adopted ? adopted : NoKey) {}

NRegistryKey::NRegistryKey(Key parent, const wchar_t* subKey, REGSAM access, DWORD options) {
  if (!IsValidHandle(parent)) {
    lastError = ERROR_INVALID_HANDLE;
    return;
  }
  handle.Reset(Open(parent, subKey, access, options));
  lastError = static_cast<long>(GetLastError()); // Open's result
}

NRegistryKey::~NRegistryKey() = default;

NRegistryKey::NRegistryKey(NRegistryKey&& other) noexcept
    : handle(std::move(other.handle)), lastError(std::exchange(other.lastError, ERROR_SUCCESS)) {}

NRegistryKey& NRegistryKey::operator=(NRegistryKey&& other) noexcept {
  if (this != &other) {
    handle = std::move(other.handle);
    lastError = std::exchange(other.lastError, ERROR_SUCCESS);
    longestSubKeyName = UnknownLength;
  }
  return *this;
}

// The one close that reports its result; the owner closes silently in every other case.
bool NRegistryKey::Close() {
  if (!IsOpen() || IsPredefined())
    return Record(ERROR_SUCCESS);
  return Record(RegCloseKey(handle.Release()));
}

bool NRegistryKey::Record(long result) const {
  lastError = result;
  return result == ERROR_SUCCESS;
}

DWORD NRegistryKey::SubKeyCount() const {
  const KeyInfo info = QueryInfo(handle.Get(), lastError);
  return lastError == ERROR_SUCCESS ? info.subKeys : NoCount;
}

DWORD NRegistryKey::ValueCount() const {
  const KeyInfo info = QueryInfo(handle.Get(), lastError);
  return lastError == ERROR_SUCCESS ? info.values : NoCount;
}

bool NRegistryKey::IsEmpty() const {
  const KeyInfo info = QueryInfo(handle.Get(), lastError);
  return lastError == ERROR_SUCCESS && info.subKeys == 0 && info.values == 0;
}

bool NRegistryKey::EnumSubKey(DWORD index, std::wstring& name, FILETIME* lastWriteTime) const {
  return EnumKeyName(handle.Get(), index, name, lastWriteTime, lastError, longestSubKeyName);
}

bool NRegistryKey::NextSubKey(DWORD& index, std::wstring& name) const {
  for (;; ++index) {
    if (EnumKeyName(handle.Get(), index, name, nullptr, lastError, longestSubKeyName))
      return true;
    if (lastError == ERROR_NO_MORE_ITEMS)
      return false;
    // Unreadable below the count: the count says whether the listing goes on.
    LONG counted = ERROR_SUCCESS;
    const KeyInfo info = QueryInfo(handle.Get(), counted);
    if (counted != ERROR_SUCCESS) {
      lastError = counted;
      return false;
    }
    if (index + 1 >= info.subKeys) {
      index = std::max<DWORD>(index + 1, info.subKeys);
      lastError = ERROR_NO_MORE_ITEMS;
      return false;
    }
  }
}

bool NRegistryKey::EnumSubKey(DWORD index, std::wstring& name, std::wstring& className,
                              FILETIME* lastWriteTime) const {
  return EnumKeyWithClass(handle.Get(), index, name, className, lastWriteTime, lastError);
}

bool NRegistryKey::EnumValueName(DWORD index, std::wstring& name) const {
  return EnumValueEntry(handle.Get(), index, name, nullptr, lastError);
}

bool NRegistryKey::EnumValue(DWORD index, std::wstring& name, NRegistryValue& value) const {
  return EnumValueEntry(handle.Get(), index, name, &value, lastError);
}

// Values are read into a buffer that usually fits, and their size is asked only when it does not
// (the read then answers ERROR_MORE_DATA with the size); a value that grows between two reads is
// read again with its new size.
namespace {
constexpr DWORD LocalValueBytes = 512;
}

bool NRegistryKey::QueryValue(const wchar_t* name, NRegistryValue& value) const {
  BYTE local[LocalValueBytes];
  DWORD type = REG_NONE;
  DWORD size = sizeof(local);
  LONG result = RegQueryValueExW(handle.Get(), ValueName(name), nullptr, &type, local, &size);
  if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
    return Record(result); // not found: the value stays as it was
  std::unique_ptr<BYTE[]> data;
  DWORD room = sizeof(local);
  for (int attempt = 0; attempt < MoreDataAttempts && result == ERROR_MORE_DATA; ++attempt) {
    room = size;
    data.reset(new (std::nothrow) BYTE[room]);
    result = data ? RegQueryValueExW(handle.Get(), ValueName(name), nullptr, &type, data.get(), &size)
                  : OutOfMemory;
  }
  if (result == ERROR_SUCCESS && !data) {
    room = size;
    data.reset(new (std::nothrow) BYTE[room]);
    if (data)
      std::memcpy(data.get(), local, size);
    else
      result = OutOfMemory;
  }
  if (!Record(result)) {
    value.Clear();
    return false;
  }
  value.Attach(type, data.release(), std::min(size, room));
  return true;
}

namespace {
bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK; }

// Whole characters only, up to the first terminator: installers write strings without one, with
// several, or with text after one.
std::size_t TextLength(const wchar_t* text, DWORD bytes) {
  const std::size_t characters = bytes / sizeof(wchar_t);
  return static_cast<std::size_t>(std::find(text, text + characters, L'\0') - text);
}
} // namespace

bool NRegistryKey::QueryString(const wchar_t* name, std::wstring& text) const {
  wchar_t local[LocalValueBytes / sizeof(wchar_t)];
  DWORD type = REG_NONE;
  DWORD size = sizeof(local);
  LONG result =
      RegQueryValueExW(handle.Get(), ValueName(name), nullptr, &type, reinterpret_cast<BYTE*>(local), &size);
  if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
    return Record(result);
  if (!IsStringType(type))
    return Record(ERROR_UNSUPPORTED_TYPE);
  if (result == ERROR_SUCCESS) {
    try {
      text.assign(local, TextLength(local, std::min<DWORD>(size, sizeof(local))));
    } catch (const std::exception&) {
      text.clear();
      return Record(OutOfMemory);
    }
    return Record(ERROR_SUCCESS);
  }
  DWORD room = 0;
  for (int attempt = 0; attempt < MoreDataAttempts && result == ERROR_MORE_DATA; ++attempt) {
    // Room for every byte, an odd last one included.
    if (!MakeRoom(text, size / sizeof(wchar_t) + size % sizeof(wchar_t))) {
      result = OutOfMemory;
      break;
    }
    room = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    size = room;
    result = RegQueryValueExW(handle.Get(), ValueName(name), nullptr, &type,
                              reinterpret_cast<BYTE*>(&text[0]), &size);
  }
  if (result == ERROR_SUCCESS && !IsStringType(type))
    result = ERROR_UNSUPPORTED_TYPE; // it changed type between the reads
  if (!Record(result)) {
    text.clear();
    return false;
  }
  CutTo(text, static_cast<DWORD>(TextLength(text.data(), std::min(size, room))));
  return true;
}

std::wstring NRegistryKey::GetString(const wchar_t* name) const {
  std::wstring text;
  if (IsOpen())
    QueryString(name, text);
  else
    Record(ERROR_INVALID_HANDLE);
  return text;
}

namespace {
// Whether the system could take the data for a string whose writer left the terminator out: it
// looks at the character after the data (past them) when the last whole character is not 0.
bool EndsOpen(const BYTE* bytes, DWORD size) {
  if (!bytes || size == 0)
    return false;
  return size % sizeof(wchar_t) != 0 || bytes[size - 1] != 0 || bytes[size - 2] != 0;
}
} // namespace

// The system counts a terminator left out of a string (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ under
// Wine 8) whenever the character after the data is 0, and reads that character to find out. Data
// that end open are therefore written from a copy followed by a character that is not 0: exactly
// size bytes are stored, whatever follows the caller's data, and nothing past them is read.
bool NRegistryKey::SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  if (!EndsOpen(bytes, size))
    return Record(RegSetValueExW(handle.Get(), ValueName(name), 0, type, bytes, size));
  const BYTE guard[sizeof(wchar_t)] = {'G', 'G'};
  BYTE local[LocalValueBytes];
  std::unique_ptr<BYTE[]> heap;
  BYTE* guarded = local;
  if (size > sizeof(local) - sizeof(guard)) {
    if (size > MAXDWORD - sizeof(guard))
      return Record(OutOfMemory);
    heap.reset(new (std::nothrow) BYTE[size + sizeof(guard)]);
    if (!heap)
      return Record(OutOfMemory);
    guarded = heap.get();
  }
  std::memcpy(guarded, bytes, size);
  std::memcpy(guarded + size, guard, sizeof(guard));
  return Record(RegSetValueExW(handle.Get(), ValueName(name), 0, type, guarded, size));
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
  return Record(RegDeleteValueW(handle.Get(), ValueName(name)));
}

} // namespace Native
} // namespace Tavrin
