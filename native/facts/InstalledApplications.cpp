/*
 * Reads the uninstall entries scope by scope: the machine, then the current user, then each other
 * SID-named hive under HKEY_USERS. Each scope gets its own ScopeReader, so the set of keys already
 * listed is separate for each scope. ReadUninstallEntries walks one key and calls back for each
 * entry it keeps. The callback skips a key text the scope has already seen and adds the entry's
 * date, location and size. Under WOW64 the machine's two views share one reader, so an entry seen
 * through the 64-bit view is not added again from the 32-bit view.
 */
#include "native/facts/InstalledApplications.h"

#include "native/core/SystemCall.h"
#include "native/facts/AccountSid.h"
#include "native/facts/TrimmedText.h"
#include "native/facts/UninstallEntries.h"
#include "native/formats/RegistryDataRules.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/system/NativeSystemInfo.h"

#include <windows.h>

#include <unordered_set>
#include <utility>

namespace Tavrin {
namespace Native {

const wchar_t* const UninstallKeyPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

namespace {

const wchar_t* const InstallDateValue = L"InstallDate";
const wchar_t* const InstallLocationValue = L"InstallLocation";
const wchar_t* const EstimatedSizeValue = L"EstimatedSize";

// The width of this process's own view: what a process that is not under WOW64 reads.
constexpr RegistryView OwnView = sizeof(void*) == 8 ? RegistryView::Bits64 : RegistryView::Bits32;

// What the entry says beyond its texts. value is a holder kept from entry to entry.
void ReadDetails(const NRegistryKey& entry, NRegistryValue& value, InstalledApplication& application) {
  // value is reused between queries. Type, Data and Size describe the value read last.
  if (entry.QueryValue(InstallDateValue, value))
    application.installDate = InstallDateText(value.Type(), value.Data(), value.Size());
  std::wstring location;
  ReadTrimmedString(entry, InstallLocationValue, location);
  // An empty result leaves installLocation unset.
  if (!location.empty())
    application.installLocation = std::move(location);
  if (entry.QueryValue(EstimatedSizeValue, value))
    application.estimatedSizeBytes = EstimatedSizeBytes(value.Type(), value.Data(), value.Size());
}

// The applications of one scope, read from one uninstall key after another; the keys of the
// applications listed so far are the scope's own.
class ScopeReader {
public:
  // scope and poll are held as references, so the reader must not outlive either of them. Here
  // each reader ends before scopes grows again.
  ScopeReader(ApplicationScope& scope, const std::function<void()>& poll) : scope(scope), poll(poll) {}

  void Read(HKEY root, const wchar_t* keyPath, REGSAM view, RegistryView label) {
    ReadUninstallEntries(root, keyPath, view, StandardUninstallValueNames, poll,
                         [this, label](const NRegistryKey& entry, const UninstallEntryTexts& texts) {
                           // Inserting a key that is already there fails, so the first view that
                           // lists a key wins.
                           if (!listed.insert(texts.key).second)
                             return;
                           InstalledApplication application;
                           application.name = texts.displayName;
                           application.publisher = texts.publisher;
                           application.version = texts.version;
                           application.view = label;
                           ReadDetails(entry, value, application);
                           scope.applications.push_back(std::move(application));
                         });
  }

private:
  ApplicationScope& scope;
  const std::function<void()>& poll;
  std::unordered_set<std::wstring> listed;
  NRegistryValue value;
};

ApplicationScope UserScope(const SidBytes& sid) {
  ApplicationScope scope;
  scope.kind = ApplicationScope::User;
  scope.userSid = SidText(sid);
  // userName is set only when the lookup names the SID.
  if (const std::optional<AccountName> account = LookupAccount(sid))
    scope.userName = account->Qualified();
  return scope;
}

// The names of the user hives under HKEY_USERS other than the current user's, with their SIDs.
std::vector<std::pair<std::wstring, SidBytes>> OtherUserHives(const SidBytes& currentUser) {
  std::vector<std::pair<std::wstring, SidBytes>> hives;
  const NRegistryKey users(HKEY_USERS);
  std::wstring name;
  // The subkeys are walked by index until NextSubKey fails.
  for (DWORD index = 0; users.NextSubKey(index, name); ++index) {
    std::optional<SidBytes> sid = SidOfText(name);
    // Names that are not a SID, and the current user's SID, are skipped. The current user's hive
    // is read as HKEY_CURRENT_USER instead.
    if (sid && !SameSid(*sid, currentUser))
      hives.emplace_back(name, std::move(*sid));
  }
  return hives;
}

} // namespace

const char* RegistryViewName(RegistryView view) { return view == RegistryView::Bits64 ? "64-bit" : "32-bit"; }

std::vector<ApplicationScope> ReadInstalledApplications(const std::function<void()>& poll) {
  std::vector<ApplicationScope> scopes;
  // This one answer decides which views the machine scope reads and how user entries are labelled.
  const bool wow64 = RunsUnderWow64();
  {
    // The braces end the reader before the next push_back, because that call may reallocate scopes
    // and move the machine scope the reader points into.
    ApplicationScope& machine = scopes.emplace_back();
    ScopeReader reader(machine, poll);
    if (wow64) {
      reader.Read(HKEY_LOCAL_MACHINE, UninstallKeyPath, KEY_WOW64_64KEY, RegistryView::Bits64);
      reader.Read(HKEY_LOCAL_MACHINE, UninstallKeyPath, KEY_WOW64_32KEY, RegistryView::Bits32);
    } else {
      // A view flag of 0 reads through the process's own view, which is the view OwnView names.
      reader.Read(HKEY_LOCAL_MACHINE, UninstallKeyPath, 0, OwnView);
    }
  }

  // The current user's SID is needed to tell HKEY_CURRENT_USER's hive from the others. A failure
  // throws after the machine scope has been read, and the list built so far is discarded.
  const std::optional<SidBytes> currentUser = ProcessUserSid();
  CheckSystemCall(currentUser.has_value(),
                  L"ReadInstalledApplications (the account of this process cannot be "
                  L"read)");
  // A user's SOFTWARE key is shared by both views. Under WOW64 its entries are labelled with the
  // 64-bit system's view.
  const RegistryView userView = wow64 ? RegistryView::Bits64 : OwnView;
  scopes.push_back(UserScope(*currentUser));
  // The temporary reader lives only through this statement, before the next push_back can move
  // scopes.back().
  ScopeReader(scopes.back(), poll).Read(HKEY_CURRENT_USER, UninstallKeyPath, 0, userView);

  for (const auto& [name, sid] : OtherUserHives(*currentUser)) {
    scopes.push_back(UserScope(sid));
    // The path is relative to HKEY_USERS, such as "S-1-5-21-...-1001\SOFTWARE\...\Uninstall". The
    // temporary string behind c_str() lasts until the call returns.
    ScopeReader(scopes.back(), poll).Read(HKEY_USERS, (name + L"\\" + UninstallKeyPath).c_str(), 0, userView);
  }
  return scopes;
}

} // namespace Native
} // namespace Tavrin
