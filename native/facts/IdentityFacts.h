#pragma once
// Which computer this is, and who runs this program on it: names, network membership, the
// operating system's install date, the last boot and the time zone. Every fact that cannot be
// read is unavailable (an empty optional); none is made up.

#include <optional>
#include <string>

namespace Tavrin {
namespace Native {

// How the computer belongs to a network of Windows computers (NetGetJoinInformation).
struct JoinFacts {
  enum Kind { Unknown = 0, Unjoined = 1, Workgroup = 2, Domain = 3 }; // NETSETUP_JOIN_STATUS
  Kind kind = Unknown;
  std::wstring name; // the workgroup's or the domain's NetBIOS name, as the system gives it
};

// GetDynamicTimeZoneInformation. Biases are in minutes, with UTC = local time + bias (so Central
// Europe in winter is -60).
struct TimeZoneFacts {
  // The zone's key under the registry's "Time Zones" ("W. Europe Standard Time"); unavailable when
  // the system names none (a zone that matches no Windows zone).
  std::optional<std::wstring> keyName;
  long bias = 0;        // the zone's standard bias
  long currentBias = 0; // the bias in effect now, daylight saving time included
};

struct IdentityFacts {
  std::optional<std::wstring> netBiosName; // GetComputerNameExW: "PC-042"
  std::optional<std::wstring> dnsHostName; // "pc-042"
  std::optional<std::wstring> dnsDomain;   // "corp.example.com"; empty text when there is none
  std::optional<JoinFacts> join;
  // The account running this program: GetUserNameW's name, and the domain of the process token's
  // account (LookupAccountSidW): the computer's own name for a local account.
  std::optional<std::wstring> userName;
  std::optional<std::wstring> userDomain;
  // InstallDate under HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion: seconds since 1970 (UTC)
  // as stored, taken only from a REG_DWORD of 4 bytes.
  std::optional<unsigned long> installDate;
  // The last start of the system: now less GetTickCount64, in seconds since 1970 (UTC).
  std::optional<long long> bootTime;
  std::optional<TimeZoneFacts> timeZone;
};

// Asks the running system. Never throws for a fact it cannot read.
IdentityFacts ReadIdentityFacts();

} // namespace Native
} // namespace Tavrin
