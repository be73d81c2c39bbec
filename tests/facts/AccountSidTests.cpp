// SIDs and the accounts they name, as Wine's security calls answer for them.
#include "native/facts/AccountSid.h"

#include <windows.h>

#include <lmcons.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Tavrin::Native;

// Only the canonical S-1-... form is read; a lowercase s is accepted and written back as S, while
// leading zeros, trailing spaces, a _Classes suffix, SDDL letters and truncated texts give no SID.
TEST(AccountSid, OnlyTheStandardTextOfASidNamesOne) {
  const struct {
    const wchar_t* text;
    const wchar_t* standard; // null: names no SID
  } cases[] = {
      {L"S-1-5-18", L"S-1-5-18"},
      {L"s-1-5-18", L"S-1-5-18"},
      {L"S-1-5-21-1111111111-2222222222-3333333333-1001", L"S-1-5-21-1111111111-2222222222-3333333333-1001"},
      {L".DEFAULT", nullptr},
      {L"S-1-5-18_Classes", nullptr},
      {L"S-1-5-21-1-2-3-1001_Classes", nullptr},
      {L"SY", nullptr}, // the well-known LocalSystem's two letters
      {L"BA", nullptr},
      {L"S-1-5-018", nullptr},
      {L"S-1-5-18 ", nullptr},
      {L"S-1", nullptr},
      {L"S-", nullptr},
      {L"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    const std::optional<SidBytes> sid = SidOfText(c.text);
    // ASSERT ends the whole test at the first case whose parse disagrees, so the cases after it go
    // unchecked.
    ASSERT_EQ(sid.has_value(), c.standard != nullptr);
    if (sid) {
      EXPECT_EQ(SidText(*sid), std::wstring(c.standard));
    }
  }
}

TEST(AccountSid, TheProcessAccountIsTheUserWineRunsAs) {
  const std::optional<SidBytes> user = ProcessUserSid();
  ASSERT_TRUE(user);
  const std::optional<std::wstring> text = SidText(*user);
  ASSERT_TRUE(text);
  // rfind at position 0 is a starts-with check: a local user's SID begins with S-1-5-21-.
  EXPECT_EQ(text->rfind(L"S-1-5-21-", 0), 0u) << *text;
  // The text round-trips to an equal SID, and the user is not LocalSystem.
  EXPECT_TRUE(SameSid(*user, *SidOfText(*text)));
  EXPECT_FALSE(SameSid(*user, *SidOfText(L"S-1-5-18")));
  const std::optional<AccountName> account = LookupAccount(*user);
  ASSERT_TRUE(account);
  wchar_t name[UNLEN + 1] = L"";
  // GetUserNameW takes the buffer size in characters, terminator included, and overwrites it, so
  // the length is reset before the next call.
  DWORD length = UNLEN + 1;
  ASSERT_TRUE(GetUserNameW(name, &length));
  EXPECT_EQ(account->name, name);
  // A local account: the computer's name is its domain.
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = L"";
  length = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(computer, &length));
  EXPECT_EQ(account->domain, computer);
  EXPECT_EQ(account->Qualified(), account->domain + L"\\" + name);
}

TEST(AccountSid, WellKnownAccountsAreNamedAndUnknownOnesAreNot) {
  const struct {
    const wchar_t* sid;
    const wchar_t* qualified; // null: unavailable
  } cases[] = {
      {L"S-1-5-18", L"NT AUTHORITY\\SYSTEM"},
      {L"S-1-5-19", L"NT AUTHORITY\\LOCAL SERVICE"},
      {L"S-1-5-20", L"NT AUTHORITY\\NETWORK SERVICE"},
      {L"S-1-5-21-1111111111-2222222222-3333333333-1001", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.sid)));
    const std::optional<AccountName> account = LookupAccount(*SidOfText(c.sid));
    ASSERT_EQ(account.has_value(), c.qualified != nullptr);
    if (account) {
      EXPECT_EQ(account->Qualified(), c.qualified);
    }
  }
  // Bytes that are no SID are never handed to the system.
  EXPECT_FALSE(LookupAccount(SidBytes{1, 2, 0, 0}));
  EXPECT_FALSE(SidText(SidBytes{}));
  // Two empty byte runs are no SIDs, so SameSid reports them unequal rather than matching them.
  EXPECT_FALSE(SameSid(SidBytes{}, SidBytes{}));
  // With an empty domain, Qualified gives the bare name without a leading backslash.
  EXPECT_EQ((AccountName{L"", L"Everyone"}.Qualified()), L"Everyone");
}
