#pragma once
// The entries of one uninstall key that the system's list of installed programs shows, read the
// same way for every list made of them: in the registry's order, each opened relative to the
// uninstall key, and left out when it is a system component (a DWORD of exactly 1), an update of
// another product (it names a ParentKeyName) or has no display name. Nothing but the poll, the
// caller's function and a lack of memory throws.

#include "native/registry/NRegistryKey.h"

#include <functional>
#include <string>

namespace Tavrin {
namespace Native {

// The names of the values that decide whether an entry is listed and what it is called.
struct UninstallValueNames {
  const wchar_t* systemComponent;
  const wchar_t* displayName;
  const wchar_t* publisher;
  const wchar_t* displayVersion;
};

// The names as the platform documents them.
inline constexpr UninstallValueNames StandardUninstallValueNames{L"SystemComponent", L"DisplayName",
                                                                 L"Publisher", L"DisplayVersion"};

// A listed entry's texts, each trimmed at both ends (the name is never empty; publisher and
// version may be), and its duplicate key: name, publisher and version one blank apart, without a
// blank at its end. Kept from one entry to the next, so that their room is reused.
struct UninstallEntryTexts {
  std::wstring displayName, publisher, version, key;
};

// Called for each listed entry with its key, open for reading through the walk's view, and its
// texts; both stay valid until the function returns.
using ListedUninstallEntry = std::function<void(const NRegistryKey& entry, const UninstallEntryTexts& texts)>;

// The entries of root\keyPath, opened for reading through view (KEY_WOW64_64KEY, KEY_WOW64_32KEY, or
// 0 for the process's own). A root without the key lists nothing; an entry that cannot be opened is
// passed over. poll runs once per subkey, before the subkey is read, and cancels by throwing.
void ReadUninstallEntries(NRegistryKey::Key root, const wchar_t* keyPath, unsigned long view,
                          const UninstallValueNames& names, const std::function<void()>& poll,
                          const ListedUninstallEntry& listed);

} // namespace Native
} // namespace Tavrin
