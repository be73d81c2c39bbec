#pragma once
// Security identifiers of accounts and the names they stand for: whose a process, or a user's
// hive, is.

#include <optional>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

// A SID as the system lays it out in memory.
using SidBytes = std::vector<unsigned char>;

// The account this process runs as: its token's user. Unavailable when the token cannot be read.
std::optional<SidBytes> ProcessUserSid();

// The SID's standard text, "S-1-5-21-...-1001" (ConvertSidToStringSidW).
std::optional<std::wstring> SidText(const SidBytes& sid);

// The SID a text names when the text is a SID's standard form, letters in any case. Anything else
// is unavailable: ".DEFAULT", "S-1-5-18_Classes", another spelling of a SID ("S-1-5-018"), and the
// two-letter names of well-known accounts ("SY") that ConvertStringSidToSidW also reads.
std::optional<SidBytes> SidOfText(const std::wstring& text);

// Two SIDs are the same (EqualSid).
bool SameSid(const SidBytes& a, const SidBytes& b);

struct AccountName {
  std::wstring domain; // "NT AUTHORITY", "CORP", the computer's name for a local account; may be empty
  std::wstring name;   // "SYSTEM", "jdoe"
  // "DOMAIN\name", or the name alone when there is no domain.
  std::wstring Qualified() const;
};

// The account the SID names, by LookupAccountSidW on this computer: unavailable when the system
// cannot name it (an account of another computer, or one deleted since).
std::optional<AccountName> LookupAccount(const SidBytes& sid);

} // namespace Native
} // namespace Tavrin
