/*
 * Creates, reads and removes registry links, opening each key with REG_OPTION_OPEN_LINK so that a
 * link is handled as itself and not as its target. The ntdll calls are looked up through
 * DynamicCall at each use, and a missing one counts as a failure. FullKeyName gives the full name
 * a link target needs, and the recursive delete removes the subkeys before the key, through its
 * own handle.
 */
#include "RegistryLink.h"

#include "native/core/DynamicCall.h"
#include "native/core/NUniqueHandle.h"

#include <stdexcept>
#include <vector>

namespace TestSupport {

namespace {

using Key = Tavrin::Native::NRegistryKeyHandle;
using Tavrin::Native::DynamicCall;

[[noreturn]] void Fail(const char* what, LONG error) {
  throw std::runtime_error(std::string("RegistryLink: ") + what + " failed, error " + std::to_string(error));
}

const wchar_t LinkValueName[] = L"SymbolicLinkValue";

// The key path (root) as itself: a link is opened as the link.
LONG OpenAsItself(HKEY root, const std::wstring& path, REGSAM access, Key& key) {
  // An empty path passes null, which opens root itself.
  return RegOpenKeyExW(root, path.empty() ? nullptr : path.c_str(), REG_OPTION_OPEN_LINK, access, key.Put());
}

// The subkeys' names of an open key.
std::vector<std::wstring> SubKeys(HKEY key) {
  std::vector<std::wstring> names;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // The length is reset on each round because RegEnumKeyExW overwrites it with the name's length
    // without the terminator. Any error, including ERROR_NO_MORE_ITEMS, ends the list.
    DWORD length = ARRAYSIZE(name);
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      return names;
    names.emplace_back(name, length);
  }
}

bool DeleteOpenKey(HKEY key) {
  using NtDeleteKeyFunction = LONG(WINAPI*)(HANDLE);
  const auto deleteKey = DynamicCall::FindLoaded<NtDeleteKeyFunction>(L"ntdll.dll", "NtDeleteKey");
  // NT status codes are negative on failure, so 0 or more counts as deleted.
  return deleteKey && deleteKey(key) >= 0;
}

} // namespace

std::wstring FullKeyName(HKEY root, const std::wstring& path) {
  using NtQueryKeyFunction = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = DynamicCall::FindLoaded<NtQueryKeyFunction>(L"ntdll.dll", "NtQueryKey");
  Key key;
  const LONG error = OpenAsItself(root, path, KEY_QUERY_VALUE, key);
  if (error != ERROR_SUCCESS)
    Fail("opening a key to name it", error);
  std::vector<ULONG> buffer(1024); // KEY_NAME_INFORMATION: the name's byte count, then the name
  ULONG needed = 0;
  const int keyNameInformation = 3;
  const LONG status = query ? query(key.Get(), keyNameInformation, buffer.data(),
                                    static_cast<ULONG>(buffer.size() * sizeof(ULONG)), &needed)
                            : -1;
  if (status < 0)
    Fail("NtQueryKey", status);
  // buffer[0] is the name's length in bytes, without a terminator; 40 bytes give 20 characters.
  return std::wstring(reinterpret_cast<const wchar_t*>(&buffer[1]), buffer[0] / sizeof(wchar_t));
}

void CreateLink(HKEY root, const std::wstring& path, const std::wstring& target) {
  Key link;
  DWORD disposition = 0;
  LONG error = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                               KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, link.Put(), &disposition);
  // An existing key is refused with ERROR_ALREADY_EXISTS, so a link is never laid over a key made
  // earlier.
  if (error == ERROR_SUCCESS && disposition != REG_CREATED_NEW_KEY)
    error = ERROR_ALREADY_EXISTS;
  if (error != ERROR_SUCCESS)
    Fail("creating a link", error);
  // The size counts the characters only: L"\\REGISTRY\\X" has 11 characters and is stored as 22
  // bytes.
  error = RegSetValueExW(link.Get(), LinkValueName, 0, REG_LINK, reinterpret_cast<const BYTE*>(target.data()),
                         static_cast<DWORD>(target.size() * sizeof(wchar_t)));
  if (error != ERROR_SUCCESS)
    Fail("setting a link's target", error);
}

bool ReadLink(HKEY root, const std::wstring& path, std::wstring& target) {
  Key key;
  if (OpenAsItself(root, path, KEY_QUERY_VALUE, key) != ERROR_SUCCESS)
    return false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // A key without this value, or with it under another type, is not a link, and the result is
  // false rather than an exception.
  if (RegQueryValueExW(key.Get(), LinkValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_LINK)
    return false;
  std::wstring text(size / sizeof(wchar_t), L'\0');
  const LONG error =
      RegQueryValueExW(key.Get(), LinkValueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  if (error != ERROR_SUCCESS)
    Fail("reading a link's target", error);
  // The second query may report fewer bytes, so the text is cut to what was read.
  text.resize(size / sizeof(wchar_t));
  target = text;
  return true;
}

bool DeleteKeyAsItself(HKEY root, const std::wstring& path) noexcept {
  Key key;
  const LONG error = OpenAsItself(root, path, KEY_READ | DELETE, key);
  if (error == ERROR_FILE_NOT_FOUND)
    return true;
  if (error != ERROR_SUCCESS)
    return false;
  bool deleted = true;
  try {
    for (const std::wstring& name : SubKeys(key.Get()))
      deleted = DeleteKeyAsItself(key.Get(), name) && deleted;
  } catch (const std::exception&) {
    // SubKeys can throw on allocation; as the function is noexcept, that becomes false.
    return false;
  }
  return DeleteOpenKey(key.Get()) && deleted;
}

} // namespace TestSupport
