// Installed applications from prepared uninstall entries of both hives, through the DLL.
#include "RecordingDeviceManager.h"
#include "tests/registry/RegistrySpies.h"

#include "native/core/Exception.h"
#include "provider/DataProvider.h"
#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>

using Tavrin::Native::OperationCanceledException;
using TestSupport::RegistryOverride;

namespace {

// Relative path of the uninstall list under either hive; it ends in a backslash, so `Uninstall +
// subkey` is the full path of one entry.
const std::wstring Uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// One uninstall entry; a null text leaves the value out.
void Entry(HKEY root, const wchar_t* subkey, const wchar_t* name, const wchar_t* publisher = nullptr,
           const wchar_t* version = nullptr) {
  // The key is created before any value so that an entry exists even when every text is null, as
  // A11 in the filtering test needs.
  RegistryOverride::CreateKey(root, Uninstall + subkey);
  if (name)
    RegistryOverride::SetString(root, Uninstall + subkey, L"DisplayName", name);
  if (publisher)
    RegistryOverride::SetString(root, Uninstall + subkey, L"Publisher", publisher);
  if (version)
    RegistryOverride::SetString(root, Uninstall + subkey, L"DisplayVersion", version);
}

// A flat copy of one ApplicationInfo, so that whole listings compare with EXPECT_EQ; `key` holds
// what GetKey returns, the text used to spot duplicates.
struct Listed {
  std::wstring key, name, publisher, version;
  bool operator==(const Listed& o) const {
    return key == o.key && name == o.name && publisher == o.publisher && version == o.version;
  }
};
// Failure messages show only the key, and each wide character is narrowed on its own, which is
// enough for the ASCII keys these tests use.
std::ostream& operator<<(std::ostream& out, const Listed& l) {
  return out << '[' << std::string(l.key.begin(), l.key.end()) << ']';
}

// Keeps the collection's order, so every test that compares these vectors also checks the order of
// the listing.
std::vector<Listed> Listing(const ApplicationInfoCollection& applications) {
  std::vector<Listed> listed;
  for (ApplicationInfo* app : applications)
    listed.push_back({app->GetKey().GetString(), app->DisplayName().GetString(), app->Publisher().GetString(),
                      app->DisplayVersion().GetString()});
  return listed;
}

// Members are built in declaration order: the registry override exists before the provider's
// constructor runs and is torn down after the collection. Each test starts with no uninstall keys,
// as MissingUninstallKeysListNothing shows.
class Applications : public ::testing::Test {
protected:
  RegistryOverride registry;
  RecordingDeviceManager manager;
  DataProvider provider{&manager};
  ApplicationInfoCollection applications;
};

// The callback takes no arguments, so its state lives in these globals, and each test that
// installs it resets both first. A value of -1 or 0 never equals `polls` after the increment, so
// the callback then only counts.
int pollsUntilCancel = 0;
int polls = 0;
// Throws on exactly the Nth poll. With pollsUntilCancel 3, polls 1 and 2 return, and poll 3
// throws.
void CancelAtPoll() {
  ++polls;
  if (polls == pollsUntilCancel)
    throw OperationCanceledException(L"stop");
}

} // namespace

// A SystemComponent value hides an entry only when it reads as the number 1. The little-endian
// DWORD {1,0,0,0} is 1 and the big-endian {0,0,0,1} is 1, so both are hidden. The big-endian
// {1,0,0,0} is 1 << 24 and stays listed. Text, binary, short or empty data never hide an entry. An
// entry with no name, an empty name or a name of only whitespace is dropped.
TEST_F(Applications, FiltersSystemComponentsAndNamelessEntries) {
  struct Row {
    const wchar_t* subkey;
    DWORD type; // REG_NONE: no SystemComponent value
    std::vector<BYTE> systemComponent;
    const wchar_t* name;
    // Whether the entry's name must appear in the result.
    bool listed;
  } rows[] = {
      {L"A01", REG_DWORD, {1, 0, 0, 0}, L"Dword one", false},
      {L"A02", REG_DWORD, {0, 0, 0, 0}, L"Dword zero", true},
      {L"A03", REG_DWORD, {2, 0, 0, 0}, L"Dword two", true},
      {L"A04", REG_SZ, {'1', 0, 0, 0}, L"Text one", true},
      {L"A05", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, L"Big endian one", false},
      {L"A06", REG_DWORD_BIG_ENDIAN, {0, 0, 1, 0}, L"Big endian 256", true},
      {L"A07", REG_DWORD, {1, 0}, L"Short dword", true}, // too short to be a number
      {L"A08", REG_DWORD, {}, L"Empty dword", true},
      {L"A09", REG_BINARY, {1, 0, 0, 0}, L"Binary one", true},
      {L"A10", REG_NONE, {}, L"No value", true},
      {L"A11", REG_NONE, {}, nullptr, false},
      {L"A12", REG_NONE, {}, L"", false},
      {L"A13", REG_NONE, {}, L" \t ", false},
      {L"A15", REG_DWORD_BIG_ENDIAN, {1, 0, 0, 0}, L"Big endian 1 << 24", true},
  };
  std::vector<std::wstring> expected;
  for (const Row& row : rows) {
    Entry(HKEY_LOCAL_MACHINE, row.subkey, row.name);
    // REG_NONE rows get no SystemComponent value at all. A08, by contrast, has the value with zero
    // bytes of data.
    if (row.type != REG_NONE)
      RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Uninstall + row.subkey, L"SystemComponent", row.type,
                               row.systemComponent);
    // Names are collected in row order, so the test also requires the listing to keep that order.
    if (row.listed)
      expected.push_back(row.name);
  }
  // A DisplayName that is not a string counts as missing.
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, Uninstall + L"A14");
  // A14 has a DWORD DisplayName and does not appear in `expected`.
  RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, Uninstall + L"A14", L"DisplayName", 7);

  provider.CollectApplications(applications);
  std::vector<std::wstring> names;
  for (const Listed& l : Listing(applications))
    names.push_back(l.name);
  EXPECT_EQ(names, expected);
}

// Texts are trimmed, and the key joins name, publisher and version with spaces. For example,
// {"App","","1.0"} gives "App  1.0", with two spaces for the missing publisher. {"App","",""}
// gives just "App", and " Tool"/" Maker "/" 2.5 " gives "Tool Maker 2.5".
TEST_F(Applications, TrimsTextsAndBuildsTheDuplicateKey) {
  Entry(HKEY_LOCAL_MACHINE, L"B1", L"  App ");
  Entry(HKEY_LOCAL_MACHINE, L"B2", L"App", nullptr, L"1.0");
  Entry(HKEY_LOCAL_MACHINE, L"B3", L" Tool", L" Maker ", L" 2.5 ");
  provider.CollectApplications(applications);
  EXPECT_EQ(Listing(applications), (std::vector<Listed>{{L"App", L"App", L"", L""},
                                                        {L"App  1.0", L"App", L"", L"1.0"},
                                                        {L"Tool Maker 2.5", L"Tool", L"Maker", L"2.5"}}));
}

// The machine hive is read before the user hive, and an entry whose key is already in the
// collection is dropped. The collection is not emptied first, so the held "User only" stays first
// and blocks U3. M3 and U1 repeat M1's key and are dropped. U2 differs only in version and is
// kept.
TEST_F(Applications, MachineHiveFirstAndDuplicatesDropped) {
  Entry(HKEY_LOCAL_MACHINE, L"M1", L"Shared", L"Pub", L"1");
  Entry(HKEY_LOCAL_MACHINE, L"M2", L"Machine only");
  Entry(HKEY_LOCAL_MACHINE, L"M3", L"Shared", L"Pub", L"1"); // same key, other subkey
  Entry(HKEY_CURRENT_USER, L"U1", L"Shared", L"Pub", L"1");
  Entry(HKEY_CURRENT_USER, L"U2", L"Shared", L"Pub", L"2"); // another version stays
  Entry(HKEY_CURRENT_USER, L"U3", L"User only");
  CollectionBase<ApplicationInfo>& held = applications;
  held.Add(new ApplicationInfo(L"User only", L"User only", L"", L"")); // held before the call

  // The baseline is taken after the held entry exists, so the expected +3 counts only M1, M2 and
  // U2 out of the six entries read.
  const long live = ApplicationInfo::LiveObjects();
  provider.CollectApplications(applications);
  std::vector<std::wstring> keys;
  for (const Listed& l : Listing(applications))
    keys.push_back(l.key);
  EXPECT_EQ(keys,
            (std::vector<std::wstring>{L"User only", L"Shared Pub 1", L"Machine only", L"Shared Pub 2"}));
  EXPECT_EQ(ApplicationInfo::LiveObjects(), live + 3); // nothing dropped was left behind
}

// Neither hive has an Uninstall key here. A missing key is not an error, and the result is just
// empty.
TEST_F(Applications, MissingUninstallKeysListNothing) {
  provider.CollectApplications(applications);
  EXPECT_EQ(applications.GetCount(), 0);
}

// The callback is polled once per entry, before the entry is added. The third poll throws before
// C3, so C1 and C2 remain, and the exception leaves CollectApplications unchanged, before the user
// hive is opened.
TEST_F(Applications, CancelAtTheThirdPollKeepsTheFirstTwoEntries) {
  for (const wchar_t* name : {L"C1", L"C2", L"C3", L"C4"})
    Entry(HKEY_LOCAL_MACHINE, name, name);
  Entry(HKEY_CURRENT_USER, L"U1", L"User entry");
  provider.SetCancelCallback(CancelAtPoll);
  polls = 0;
  pollsUntilCancel = 3;
  try {
    provider.CollectApplications(applications);
    // Reached only if the collection returns instead of throwing.
    FAIL() << "not cancelled";
  } catch (OperationCanceledException& e) {
    EXPECT_EQ(e.message, L"stop");
  }
  EXPECT_EQ(polls, 3);
  std::vector<std::wstring> names;
  for (const Listed& l : Listing(applications))
    names.push_back(l.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"C1", L"C2"})); // the user hive was not read
}

// Every key the collector opened it closed again, whether the collection ran to its end or was
// cancelled. (Deleting the tree would prove nothing: the registry deletes a key that is open.)
TEST_F(Applications, EveryKeyOpenedIsClosed) {
  for (const wchar_t* name : {L"C1", L"C2", L"C3"})
    Entry(HKEY_LOCAL_MACHINE, name, name);
  Entry(HKEY_CURRENT_USER, L"U1", L"User entry");
  // With -1 the pass runs to its end. A full run opens 6 keys: the two Uninstall keys plus C1, C2,
  // C3 and U1. With 1, only the machine Uninstall key is open when the first poll throws, so 1
  // key. With 3, that key plus C1 and C2 are open, so 3 keys. This shows that each entry's poll
  // comes before its key is opened.
  for (int cancelAt : {-1, 1, 3}) {
    SCOPED_TRACE(cancelAt);
    // A new pair of spies for each pass, watching only calls made from DataProvider.dll.
    RegistryTests::OpenKeySpy opens(L"DataProvider.dll");
    RegistryTests::CloseKeySpy closes(L"DataProvider.dll");
    provider.SetCancelCallback(CancelAtPoll);
    polls = 0;
    pollsUntilCancel = cancelAt;
    // A fresh collection for each pass, so no pass starts with the entries of the previous one.
    ApplicationInfoCollection collected;
    try {
      provider.CollectApplications(collected);
      EXPECT_EQ(cancelAt, -1) << "not cancelled";
    } catch (OperationCanceledException&) {
      EXPECT_EQ(polls, cancelAt);
    }
    // The uninstall keys of both hives and their four entries, or fewer when cancelled.
    EXPECT_EQ(opens.opened, cancelAt == -1 ? 6 : cancelAt);
    // As many closes as opens, including when the cancel exception cut the walk short.
    EXPECT_EQ(closes.calls, opens.opened);
  }
}

// KB1 names a ParentKeyName and is left out as an update. Strings stored without a terminator are
// still read whole. Trailing NULs are dropped, and a name of NULs alone counts as empty. The
// expected order follows the subkeys alphabetically (Doubled, NoTerm, Product), not the order in
// which they were written.
TEST_F(Applications, UpdatesAndStringsWithoutTerminators) {
  Entry(HKEY_LOCAL_MACHINE, L"Product", L"Product");
  Entry(HKEY_LOCAL_MACHINE, L"KB1", L"Update for Product (KB1)");
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Uninstall + L"KB1", L"ParentKeyName", L"Product");
  // Writes exactly text.size() * sizeof(wchar_t) bytes with no terminator. For "NoTerm" that is 6
  // * 2 = 12 bytes.
  const auto raw = [](const wchar_t* subkey, const wchar_t* name, const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Uninstall + subkey, name, REG_SZ,
                             std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t)));
  };
  raw(L"NoTerm", L"DisplayName", L"NoTerm");
  raw(L"NoTerm", L"Publisher", L"Acme Corp");
  raw(L"NoTerm", L"DisplayVersion", L"1.5");
  // The length 9 is needed because building the wstring from the pointer alone would stop at the
  // first NUL. This stores 18 bytes, two of them terminators.
  raw(L"Doubled", L"DisplayName", std::wstring(L"Doubled\0\0", 9));
  // Eight bytes of zeros: a name that is empty once its NULs are dropped, so the entry is not
  // listed.
  raw(L"Nuls", L"DisplayName", std::wstring(4, L'\0'));
  provider.CollectApplications(applications);
  EXPECT_EQ(Listing(applications),
            (std::vector<Listed>{{L"Doubled", L"Doubled", L"", L""},
                                 {L"NoTerm Acme Corp 1.5", L"NoTerm", L"Acme Corp", L"1.5"},
                                 {L"Product", L"Product", L"", L""}}));
}

// An entry whose name cannot be read (the key changed during the listing) is passed over; the
// entries after it are still listed.
TEST_F(Applications, AnUnreadableEntryDoesNotEndTheListing) {
  for (const wchar_t* name : {L"C1", L"C2", L"C3", L"C4"})
    Entry(HKEY_LOCAL_MACHINE, name, name);
  // With failIndex 1, reading the name at enumeration index 1 (C2) fails. C3 and C4, at indexes 2
  // and 3, still appear, so the collector goes on to the next index after a failure.
  RegistryTests::EnumKeySpy spy(L"DataProvider.dll");
  spy.failIndex = 1;
  provider.CollectApplications(applications);
  std::vector<std::wstring> names;
  for (const Listed& l : Listing(applications))
    names.push_back(l.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"C1", L"C3", L"C4"}));
}

// A callback that returns normally is polled once per entry across both hives, 2 here, and both
// entries are listed.
TEST_F(Applications, CallbackThatReturnsChangesNothing) {
  Entry(HKEY_LOCAL_MACHINE, L"D1", L"One");
  Entry(HKEY_CURRENT_USER, L"D2", L"Two");
  polls = 0;
  pollsUntilCancel = -1;
  provider.SetCancelCallback(CancelAtPoll);
  provider.CollectApplications(applications);
  EXPECT_EQ(polls, 2); // once per entry
  EXPECT_EQ(applications.GetCount(), 2);
}
