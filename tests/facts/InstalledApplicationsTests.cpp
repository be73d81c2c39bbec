// The installed applications of the machine and its users, from prepared uninstall entries: the
// machine's hive and the current user's redirected to scratch keys, other users' hives loaded under
// HKEY_USERS for real, as Windows loads the hive of a user who logs on.
#include "native/facts/InstalledApplications.h"

#include "native/core/Exception.h"
#include "native/facts/AccountSid.h"
#include "tests/registry/RegistrySpies.h"
#include "tests/support/KeyAccessList.h"
#include "tests/support/RegistryOverride.h"
#include "tests/support/UserHive.h"

#include <windows.h>

#include <lmcons.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::RegistryOverride;
using TestSupport::UserHive;

namespace {

const std::wstring Uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// One uninstall entry under a root and a path below it ("" for a root, "<hive>\\" for a hive of
// HKEY_USERS); a null text leaves the value out.
void Entry(HKEY root, const std::wstring& below, const std::wstring& subkey, const wchar_t* name,
           const wchar_t* publisher = nullptr, const wchar_t* version = nullptr) {
  const std::wstring path = below + Uninstall + subkey;
  RegistryOverride::CreateKey(root, path);
  const struct {
    const wchar_t* value;
    const wchar_t* text;
  } texts[] = {{L"DisplayName", name}, {L"Publisher", publisher}, {L"DisplayVersion", version}};
  for (const auto& text : texts)
    if (text.text)
      RegistryOverride::SetString(root, path, text.value, text.text);
}

std::vector<std::wstring> Names(const ApplicationScope& scope) {
  std::vector<std::wstring> names;
  for (const InstalledApplication& application : scope.applications)
    names.push_back(application.name + L"|" + application.publisher + L"|" + application.version);
  return names;
}

// The scope of a user, or null.
const ApplicationScope* UserScope(const std::vector<ApplicationScope>& scopes, const std::wstring& sid) {
  for (const ApplicationScope& scope : scopes)
    if (scope.kind == ApplicationScope::User && scope.userSid == sid)
      return &scope;
  return nullptr;
}

std::wstring CurrentUserSid() {
  const std::optional<SidBytes> sid = ProcessUserSid();
  const std::optional<std::wstring> text = sid ? SidText(*sid) : std::nullopt;
  return text ? *text : L"";
}

// A SID no account has, of this test program alone.
std::wstring MadeUpSid(int rid) {
  return L"S-1-5-21-1111111111-2222222222-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(rid);
}

void NoPoll() {}

// "D01", "D02", ...: names that sort as their numbers.
std::wstring Numbered(int number) { return (number < 10 ? L"D0" : L"D") + std::to_wstring(number); }

class InstalledApplications : public ::testing::Test {
protected:
  RegistryOverride registry;
};

} // namespace

TEST_F(InstalledApplications, TheMachineThenTheCurrentUserEachWithTheListsFilters) {
  Entry(HKEY_LOCAL_MACHINE, L"", L"M1", L"  Shared ", L"Pub", L"1");
  Entry(HKEY_LOCAL_MACHINE, L"", L"M2", L"Machine only");
  Entry(HKEY_LOCAL_MACHINE, L"", L"M3", L"Shared", L"Pub", L"1"); // the same application again
  Entry(HKEY_LOCAL_MACHINE, L"", L"M4", L"Hidden");
  RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, Uninstall + L"M4", L"SystemComponent", 1);
  Entry(HKEY_LOCAL_MACHINE, L"", L"M5", L"Update for Machine only");
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Uninstall + L"M5", L"ParentKeyName", L"M2");
  Entry(HKEY_LOCAL_MACHINE, L"", L"M6", L" \t ", L"Nameless");
  Entry(HKEY_CURRENT_USER, L"", L"U1", L"Shared", L"Pub", L"1"); // listed again: another scope
  Entry(HKEY_CURRENT_USER, L"", L"U2", L"Shared", L"Pub", L"2");
  Entry(HKEY_CURRENT_USER, L"", L"U3", L"Shared", L"Pub", L"2 "); // the same key once trimmed

  const std::vector<ApplicationScope> scopes = ReadInstalledApplications(NoPoll);
  ASSERT_GE(scopes.size(), 2u);
  const ApplicationScope& machine = scopes[0];
  EXPECT_EQ(machine.kind, ApplicationScope::Machine);
  EXPECT_FALSE(machine.userSid);
  EXPECT_FALSE(machine.userName);
  EXPECT_EQ(Names(machine), (std::vector<std::wstring>{L"Shared|Pub|1", L"Machine only||"}));
  // In a 32-bit prefix the machine has one view, the 32-bit registry, and so do its users.
  for (const InstalledApplication& application : machine.applications)
    EXPECT_EQ(application.view, RegistryView::Bits32);

  const ApplicationScope& user = scopes[1];
  EXPECT_EQ(user.kind, ApplicationScope::User);
  ASSERT_TRUE(user.userSid);
  EXPECT_EQ(*user.userSid, CurrentUserSid());
  EXPECT_EQ(user.userSid->rfind(L"S-1-5-21-", 0), 0u);
  EXPECT_EQ(Names(user), (std::vector<std::wstring>{L"Shared|Pub|1", L"Shared|Pub|2"}));
  for (const InstalledApplication& application : user.applications)
    EXPECT_EQ(application.view, RegistryView::Bits32);
}

// Without redirection (Wine names a local account from the machine's hive): the current user's
// scope names the user Wine runs as, in the computer's domain.
TEST(InstalledApplicationsOfThePrefix, TheCurrentUserIsNamed) {
  const std::vector<ApplicationScope> scopes = ReadInstalledApplications(NoPoll);
  ASSERT_GE(scopes.size(), 2u);
  EXPECT_EQ(scopes[1].userSid, CurrentUserSid());
  wchar_t userName[UNLEN + 1] = L"";
  DWORD length = UNLEN + 1;
  ASSERT_TRUE(GetUserNameW(userName, &length));
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = L"";
  length = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(computer, &length));
  EXPECT_EQ(scopes[1].userName, std::wstring(computer) + L"\\" + userName);
}

TEST_F(InstalledApplications, MissingKeysGiveEmptyScopesOfTheMachineAndTheCurrentUser) {
  const std::vector<ApplicationScope> scopes = ReadInstalledApplications(NoPoll);
  ASSERT_GE(scopes.size(), 2u);
  EXPECT_EQ(scopes[0].kind, ApplicationScope::Machine);
  EXPECT_TRUE(scopes[0].applications.empty());
  EXPECT_EQ(scopes[1].userSid, CurrentUserSid());
  EXPECT_TRUE(scopes[1].applications.empty());
  // The prefix's own hives: the current user's (read as HKEY_CURRENT_USER, here redirected) and
  // .Default, which is no user's: no other scope.
  EXPECT_EQ(scopes.size(), 2u);
}

// Each value of an entry's details gets its own answer: what the entry says when it says it in the
// documented form, unavailable otherwise; the entry stays, with its other details.
TEST_F(InstalledApplications, DetailsOfEveryShapeAndTypeAnswerForThemselves) {
  const auto bytesOf = [](const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
  };
  const auto terminated = [&bytesOf](const std::wstring& text) { return bytesOf(text + L'\0'); };
  struct Row {
    const wchar_t* value;
    DWORD type;
    std::vector<BYTE> bytes;
    std::optional<std::string> date;
    std::optional<std::uint64_t> size;
    std::optional<std::wstring> location;
  };
  const std::vector<BYTE> noBytes;
  const Row rows[] = {
      {L"InstallDate", REG_SZ, terminated(L"20130115"), "2013-01-15", {}, {}},
      {L"InstallDate", REG_EXPAND_SZ, terminated(L"20240229"), "2024-02-29", {}, {}},
      {L"InstallDate", REG_SZ, bytesOf(L"20130115"), "2013-01-15", {}, {}}, // no terminator
      {L"InstallDate", REG_SZ, terminated(L"2013-30-10"), {}, {}, {}},
      {L"InstallDate", REG_SZ, terminated(L"0"), {}, {}, {}},
      {L"InstallDate", REG_SZ, terminated(L"yesterday"), {}, {}, {}},
      {L"InstallDate", REG_SZ, terminated(L"20130230"), {}, {}, {}},
      {L"InstallDate", REG_SZ, terminated(L"20131030 "), {}, {}, {}},
      {L"InstallDate", REG_SZ, terminated(L""), {}, {}, {}},
      {L"InstallDate", REG_DWORD, {0x23, 0x8D, 0x33, 0x01}, {}, {}, {}}, // 20130115 as a number
      {L"InstallDate", REG_BINARY, terminated(L"20130115"), {}, {}, {}},
      {L"EstimatedSize", REG_DWORD, {0xD2, 0x04, 0x00, 0x00}, {}, 1234ULL * 1024, {}},
      {L"EstimatedSize", REG_DWORD, {0, 0, 0, 0}, {}, 0ULL, {}},
      {L"EstimatedSize", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, {}, 4398046510080ULL, {}}, // 4 TiB less 1 KiB
      {L"EstimatedSize", REG_SZ, terminated(L"1234"), {}, {}, {}},
      {L"EstimatedSize", REG_BINARY, {0xD2, 0x04, 0x00, 0x00}, {}, {}, {}},
      {L"EstimatedSize", REG_QWORD, {0xD2, 0x04, 0, 0, 0, 0, 0, 0}, {}, {}, {}},
      {L"EstimatedSize", REG_DWORD, {0xD2, 0x04, 0x00}, {}, {}, {}},
      {L"EstimatedSize", REG_DWORD, noBytes, {}, {}, {}},
      {L"EstimatedSize", REG_DWORD_BIG_ENDIAN, {0, 0, 0x04, 0xD2}, {}, {}, {}},
      {L"InstallLocation",
       REG_SZ,
       terminated(L"C:\\Program Files\\App\\"),
       {},
       {},
       L"C:\\Program Files\\App\\"},
      {L"InstallLocation",
       REG_EXPAND_SZ,
       terminated(L" %ProgramFiles%\\App "),
       {},
       {},
       L"%ProgramFiles%\\App"},
      {L"InstallLocation", REG_SZ, terminated(L"  "), {}, {}, {}},
      {L"InstallLocation", REG_SZ, noBytes, {}, {}, {}},
      {L"InstallLocation", REG_DWORD, {1, 0, 0, 0}, {}, {}, {}},
      {L"InstallLocation", REG_MULTI_SZ, terminated(std::wstring(L"C:\\A\0C:\\B\0", 10)), {}, {}, {}},
  };
  int number = 0;
  for (const Row& row : rows) {
    const std::wstring subkey = Numbered(++number); // in the registry's order
    Entry(HKEY_LOCAL_MACHINE, L"", subkey, subkey.c_str(), L"Tavrin", L"1.0");
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Uninstall + subkey, row.value, row.type, row.bytes);
  }
  // Control characters in the texts are kept as they are, but for the blanks at the ends.
  Entry(HKEY_LOCAL_MACHINE, L"", L"E", L"\tEscape\x1B[31m red\r\n", L"Line\nbreak", L"\x7F");

  const std::vector<ApplicationScope> scopes = ReadInstalledApplications(NoPoll);
  const std::vector<InstalledApplication>& listed = scopes.at(0).applications;
  ASSERT_EQ(listed.size(), std::size(rows) + 1);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const InstalledApplication& application = listed[i];
    SCOPED_TRACE(testing::Message() << "row " << i + 1);
    EXPECT_EQ(application.name, Numbered(static_cast<int>(i) + 1));
    EXPECT_EQ(application.publisher, L"Tavrin");
    EXPECT_EQ(application.version, L"1.0");
    EXPECT_EQ(application.installDate, row.date);
    EXPECT_EQ(application.estimatedSizeBytes, row.size);
    EXPECT_EQ(application.installLocation, row.location);
  }
  const InstalledApplication& escaped = listed.back();
  EXPECT_EQ(escaped.name, L"Escape\x1B[31m red");
  EXPECT_EQ(escaped.publisher, L"Line\nbreak");
  EXPECT_EQ(escaped.version, L"\x7F");
  EXPECT_FALSE(escaped.installDate || escaped.estimatedSizeBytes || escaped.installLocation);
}

// Hives of other users loaded under HKEY_USERS: each user a scope of its own, after the current
// user, with its SID and, where the system can name it, its account. Keys that are not named by a
// SID are no user's.
TEST_F(InstalledApplications, EveryUserHiveLoadedUnderHkeyUsers) {
  const std::wstring stranger = MadeUpSid(1001);
  const UserHive strangerHive(stranger);
  const UserHive classes(stranger + L"_Classes");
  const UserHive localService(L"S-1-5-19");
  const std::wstring notASid = L"TavrinHive-" + std::to_wstring(GetCurrentProcessId());
  const UserHive named(notASid);
  for (const UserHive* hive : {&strangerHive, &classes, &localService, &named})
    Entry(HKEY_USERS, hive->Name() + L"\\", L"H1", (L"App of " + hive->Name()).c_str(), L"Pub", L"1");
  Entry(HKEY_USERS, stranger + L"\\", L"H2", L"Shared", L"Pub", L"1");
  Entry(HKEY_USERS, stranger + L"\\", L"H3", L"Shared", L"Pub", L"1");
  Entry(HKEY_LOCAL_MACHINE, L"", L"M1", L"Shared", L"Pub", L"1");
  Entry(HKEY_CURRENT_USER, L"", L"U1", L"Shared", L"Pub", L"1");
  // The prefix's .Default hive, which is the LocalSystem account's, is not read under that name.
  Entry(HKEY_USERS, L".Default\\", L"TavrinDefault", L"App of .Default");
  struct RemoveDefaultEntry {
    ~RemoveDefaultEntry() {
      RegistryOverride::DeleteKey(HKEY_USERS, L".Default\\" + Uninstall + L"TavrinDefault");
    }
  } removeDefaultEntry;

  const std::vector<ApplicationScope> scopes = ReadInstalledApplications(NoPoll);
  ASSERT_EQ(scopes.size(), 4u);
  EXPECT_EQ(Names(scopes[0]), (std::vector<std::wstring>{L"Shared|Pub|1"}));
  EXPECT_EQ(scopes[1].userSid, CurrentUserSid());
  EXPECT_EQ(Names(scopes[1]), (std::vector<std::wstring>{L"Shared|Pub|1"}));
  // The registry's order: S-1-5-19 before S-1-5-21-...
  EXPECT_EQ(scopes[2].userSid, L"S-1-5-19");
  EXPECT_EQ(scopes[2].userName, L"NT AUTHORITY\\LOCAL SERVICE");
  EXPECT_EQ(Names(scopes[2]), (std::vector<std::wstring>{L"App of S-1-5-19|Pub|1"}));
  const ApplicationScope* strangerScope = UserScope(scopes, stranger);
  ASSERT_NE(strangerScope, nullptr);
  EXPECT_EQ(strangerScope, &scopes[3]);
  EXPECT_FALSE(strangerScope->userName); // no account of this computer has the SID
  EXPECT_EQ(Names(*strangerScope),
            (std::vector<std::wstring>{L"App of " + stranger + L"|Pub|1", L"Shared|Pub|1"}));
}

// A hive whose uninstall key may not be read is an empty scope; the others are read as ever.
TEST_F(InstalledApplications, AnUnreadableUserHiveIsAnEmptyScope) {
  const std::wstring locked = MadeUpSid(1002);
  const UserHive hive(locked);
  Entry(HKEY_USERS, locked + L"\\", L"L1", L"Locked app");
  Entry(HKEY_LOCAL_MACHINE, L"", L"M1", L"Machine app");
  const TestSupport::KeyAccessList denied(
      HKEY_USERS, locked + L"\\" + Uninstall.substr(0, Uninstall.size() - 1), L"D:P(D;;KA;;;WD)");
  const std::vector<ApplicationScope> scopes = ReadInstalledApplications(NoPoll);
  EXPECT_EQ(Names(scopes.at(0)), (std::vector<std::wstring>{L"Machine app||"}));
  const ApplicationScope* lockedScope = UserScope(scopes, locked);
  ASSERT_NE(lockedScope, nullptr);
  EXPECT_TRUE(lockedScope->applications.empty());
}

int polls = 0;
int cancelAt = -1;
void CountPolls() {
  if (++polls == cancelAt)
    throw OperationCanceledException(L"stop");
}

// One poll per subkey of every uninstall key, listed or not, before it is read; a poll that
// throws ends the reading with its own exception.
TEST_F(InstalledApplications, OnePollPerEntryAndCancellationPassesThrough) {
  const std::wstring other = MadeUpSid(1003);
  const UserHive hive(other);
  Entry(HKEY_LOCAL_MACHINE, L"", L"M1", L"One");
  Entry(HKEY_LOCAL_MACHINE, L"", L"M2", nullptr); // nameless: polled, not listed
  Entry(HKEY_CURRENT_USER, L"", L"U1", L"Two");
  Entry(HKEY_USERS, other + L"\\", L"O1", L"Three");
  Entry(HKEY_USERS, other + L"\\", L"O2", L"Four");
  polls = 0;
  cancelAt = -1;
  EXPECT_EQ(ReadInstalledApplications(CountPolls).size(), 3u);
  EXPECT_EQ(polls, 5);
  for (int at : {1, 3, 5}) {
    SCOPED_TRACE(at);
    polls = 0;
    cancelAt = at;
    EXPECT_THROW(ReadInstalledApplications(CountPolls), OperationCanceledException);
    EXPECT_EQ(polls, at);
  }
}

// Every key the reader opened it closed again, whether it ran to its end or was cancelled.
TEST_F(InstalledApplications, EveryKeyOpenedIsClosed) {
  const std::wstring other = MadeUpSid(1004);
  const UserHive hive(other);
  Entry(HKEY_LOCAL_MACHINE, L"", L"M1", L"One");
  Entry(HKEY_CURRENT_USER, L"", L"U1", L"Two");
  Entry(HKEY_USERS, other + L"\\", L"O1", L"Three");
  for (int at : {-1, 1, 3}) {
    SCOPED_TRACE(at);
    RegistryTests::OpenKeySpy opens;
    RegistryTests::CloseKeySpy closes;
    polls = 0;
    cancelAt = at;
    try {
      ReadInstalledApplications(CountPolls);
      EXPECT_EQ(at, -1);
    } catch (const OperationCanceledException&) {
      EXPECT_EQ(polls, at);
    }
    EXPECT_GT(opens.opened, 0);
    EXPECT_EQ(closes.calls, opens.opened);
  }
}
