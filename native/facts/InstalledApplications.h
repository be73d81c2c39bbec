#pragma once
// The installed applications of the machine and of each user whose hive is loaded, with what their
// uninstall entries say beyond name, publisher and version: when and where each was installed, how
// large it is, and where its entry was found. The entries are chosen and named as the provider's
// list of applications chooses and names them (native/facts/UninstallEntries.h), with its
// de-duplication by name, publisher and version applied within each scope: an application that
// the machine and a user both register is listed in both scopes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

// The view of the registry an entry was read through. HKEY_LOCAL_MACHINE\SOFTWARE has two on
// 64-bit Windows (the 32-bit one is what 32-bit installers write to), one on 32-bit Windows: the
// 32-bit registry. A user's SOFTWARE key is one key that both views share, so a user's entry is
// given the system's own view: 64-bit on 64-bit Windows.
enum class RegistryView { Bits32, Bits64 };

// "32-bit" or "64-bit".
const char* RegistryViewName(RegistryView view);

struct InstalledApplication {
  // DisplayName, Publisher and DisplayVersion, trimmed at both ends; publisher and version may be
  // empty.
  std::wstring name, publisher, version;
  // InstallDate, "YYYYMMDD" text, as "YYYY-MM-DD" (InstallDateText: a real day of a plausible year,
  // never a guess); unavailable when missing or anything else.
  std::optional<std::string> installDate;
  // InstallLocation, a string value left unexpanded and trimmed at both ends; unavailable when
  // missing, not text, or empty.
  std::optional<std::wstring> installLocation;
  // EstimatedSize, a REG_DWORD of kilobytes, in bytes (EstimatedSizeBytes); unavailable when
  // missing or of another type or size.
  std::optional<std::uint64_t> estimatedSizeBytes;
  RegistryView view = RegistryView::Bits32;
};

// Whose applications a list holds.
struct ApplicationScope {
  enum Kind { Machine, User };
  Kind kind = Machine;
  // A user's SID, "S-1-5-21-...-1001"; unavailable for the machine.
  std::optional<std::wstring> userSid;
  // The user's account, "DOMAIN\name" (LookupAccountSidW); unavailable for the machine and for a
  // SID the system cannot name (an account of another computer or domain, or one deleted since).
  std::optional<std::wstring> userName;
  // In the registry's order, a view's entries after those of the view before.
  std::vector<InstalledApplication> applications;
};

// The key under each root that holds the entries.
extern const wchar_t* const UninstallKeyPath;

// The scopes, in this order:
// - the machine: HKEY_LOCAL_MACHINE's entries, under WOW64 through the 64-bit view and then the
//   32-bit view, as the provider reads them, elsewhere through the process's own view;
// - the user this process runs as: HKEY_CURRENT_USER's entries;
// - every other user hive loaded under HKEY_USERS, in the registry's order. Only keys named by a
//   SID in its standard form are hives of users: ".DEFAULT" is left out (it is the LocalSystem
//   account's hive, which Windows also loads as S-1-5-18, where it is read), and so are the
//   "<SID>_Classes" hives and hives loaded under other names. The current user's own hive is read
//   once, as HKEY_CURRENT_USER.
// The machine's scope and the current user's are always there; a scope whose key is missing or
// cannot be read holds no applications. poll runs once per subkey of every uninstall key, before
// the subkey is read, and cancels by throwing; its exception passes on unchanged. Throws
// Win32Exception when the account this process runs as cannot be read, since the current user's
// hive could then not be told from the others.
std::vector<ApplicationScope> ReadInstalledApplications(const std::function<void()>& poll);

} // namespace Native
} // namespace Tavrin
