#pragma once
// Registry links as the whole-branch operations meet them. A link is a key made with
// REG_OPTION_CREATE_LINK whose REG_LINK value SymbolicLinkValue names another key, anywhere in
// the registry; opened the ordinary way, the link is that other key. The walks therefore open
// every key as itself (REG_OPTION_OPEN_LINK), never descend into a link, and delete each key
// through its own handle.

#include <string>

struct HKEY__;

namespace Tavrin {
namespace Native {

class NRegistryKey;

// Whether key, which is name under parent opened as itself, is a link. A link holds a REG_LINK
// SymbolicLinkValue, but so may any key: a key holding one is a link unless, opened the ordinary
// way, it is the same key (the same full name). A key that cannot be shown to be no link (its
// value or names cannot be read, or the ordinary open fails, as for a link to a missing key) is
// taken for one.
bool IsLink(HKEY__* parent, const wchar_t* name, const NRegistryKey& key);

// Deletes the key that the handle holds (NtDeleteKey): a link is deleted as the link and its
// target is not touched, and the key deleted is the key walked, not whatever its name leads to by
// then. The handle needs DELETE access; a key with subkeys is not deleted. False on failure.
bool DeleteOpenKey(const NRegistryKey& key);

// The key's full name in the registry's own namespace (\REGISTRY\...), upper-cased the way the
// registry compares names; empty when it cannot be read.
std::wstring QueryKeyName(HKEY__* key);

} // namespace Native
} // namespace Tavrin
