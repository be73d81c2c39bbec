#include "native/registry/LinkKeys.h"

#include "native/core/DynamicCall.h"
#include "native/registry/NRegistryKey.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace Tavrin {
namespace Native {

namespace {

// ntdll's registry calls that the Win32 layer does not offer, looked up at run time.
using NtQueryKeyFunction = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using NtDeleteKeyFunction = LONG(WINAPI*)(HANDLE);

template <class F> F NtFunction(const char* name) { return DynamicCall::FindLoaded<F>(L"ntdll.dll", name); }

bool Succeeded(LONG status) { return status >= 0; }

} // namespace

// Measured under Wine 8: a link opened as itself holds its SymbolicLinkValue (type REG_LINK) and
// lists no subkeys, and a subkey created below its handle is created below the target. The key
// flags, which would tell a link directly (NtQueryKey's KeyFlagsInformation, class 5), are not
// implemented (STATUS_INVALID_PARAMETER); any key may hold a REG_LINK SymbolicLinkValue and still
// open as itself. Hence the test by the value and by where the ordinary open leads.
bool IsLink(HKEY parent, const wchar_t* name, const NRegistryKey& key) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  const LONG result = RegQueryValueExW(key.Handle(), L"SymbolicLinkValue", nullptr, &type, nullptr, &size);
  if (result == ERROR_FILE_NOT_FOUND || (result == ERROR_SUCCESS && type != REG_LINK))
    return false;
  if (result != ERROR_SUCCESS)
    return true;
  const NRegistryKey followed(parent, name, KEY_QUERY_VALUE);
  if (!followed.IsOpen())
    return true;
  const std::wstring own = QueryKeyName(key.Handle());
  return own.empty() || QueryKeyName(followed.Handle()) != own;
}

// Measured under Wine 8: RegDeleteKeyW of a link's name deletes the link's target and leaves the
// link; NtDeleteKey on a handle opened with REG_OPTION_OPEN_LINK deletes the link alone. It needs
// DELETE access, and refuses a key with subkeys (STATUS_ACCESS_DENIED, as RegDeleteKeyW does).
bool DeleteOpenKey(const NRegistryKey& key) {
  static const auto deleteKey = NtFunction<NtDeleteKeyFunction>("NtDeleteKey");
  return deleteKey && key.IsOpen() && !key.IsPredefined() && Succeeded(deleteKey(key.Handle()));
}

std::wstring QueryKeyName(HKEY key) {
  struct KeyNameInformation {
    ULONG NameLength; // bytes
    WCHAR Name[1];
  };
  const int keyNameInformation = 3;
  static const auto query = NtFunction<NtQueryKeyFunction>("NtQueryKey");
  if (!query)
    return std::wstring();
  std::vector<ULONG> buffer(256);
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(ULONG));
    ULONG needed = 0;
    const LONG status = query(key, keyNameInformation, buffer.data(), size, &needed);
    if (Succeeded(status)) {
      const auto* info = reinterpret_cast<const KeyNameInformation*>(buffer.data());
      const ULONG room = size - static_cast<ULONG>(sizeof(ULONG));
      std::wstring name(info->Name, std::min(info->NameLength, room) / sizeof(WCHAR));
      if (!name.empty())
        CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
      return name;
    }
    if (needed <= size)
      return std::wstring();
    buffer.resize(needed / sizeof(ULONG) + 1);
  }
  return std::wstring();
}

} // namespace Native
} // namespace Tavrin
