/*
 * Gathers each identity fact with its own reader, and each reader turns a failing system call into
 * an empty optional. Names copied into caller buffers go through CopiedText's retry loop. The join
 * state comes through the NetApi table. The user's domain comes from a lookup of the process
 * token's SID. The install date comes from the registry, the boot time from the clock less the
 * tick count, and the zone from GetDynamicTimeZoneInformation.
 */
#include "native/facts/IdentityFacts.h"

#include "native/facts/AccountSid.h"
#include "native/facts/NetApi.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

const wchar_t* const CurrentVersionKeyPath = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// FILETIME of 1970-01-01 00:00 UTC, in 100-nanosecond units since 1601.
constexpr unsigned long long UnixEpoch = 116444736000000000ULL;
constexpr unsigned long long HundredNanosecondsPerMillisecond = 10000;
constexpr unsigned long long HundredNanosecondsPerSecond = 10000000;

// A text a call copies into a caller's buffer: first into one of firstSize characters, then,
// while the call asks for a larger one (ERROR_MORE_DATA or ERROR_INSUFFICIENT_BUFFER and the size
// it needs), into one of that size; three calls at most. The text ends at the first terminator.
template <class Call> std::optional<std::wstring> CopiedText(DWORD firstSize, Call call) {
  std::wstring buffer(firstSize, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD size = static_cast<DWORD>(buffer.size());
    // On success the text is cut at the first terminator, which drops the unused zeros at the end
    // of the buffer.
    if (call(&buffer[0], &size)) {
      buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
      return buffer;
    }
    const DWORD error = GetLastError();
    // The loop stops unless the error asks for more room and names a larger size, so a call that
    // repeats the same size cannot loop. For example, with 256 characters and an answer of 300,
    // the next try uses 300.
    if ((error != ERROR_MORE_DATA && error != ERROR_INSUFFICIENT_BUFFER) || size <= buffer.size())
      return std::nullopt;
    buffer.assign(size, L'\0');
  }
  return std::nullopt;
}

std::optional<std::wstring> ComputerName(COMPUTER_NAME_FORMAT format) {
  return CopiedText(256, [format](wchar_t* buffer, DWORD* size) {
    return GetComputerNameExW(format, buffer, size) != FALSE;
  });
}

std::optional<JoinFacts> ReadJoin() {
  wchar_t* name = nullptr;
  NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
  const NET_API_STATUS result = NetApi().NetGetJoinInformation(nullptr, &name, &status);
  // The name is wrapped right after the call, before any early return below.
  const NNetApiBuffer owner(name);
  // The status as the number written: a value outside the enumeration is read without becoming one.
  static_assert(sizeof status == sizeof(std::uint32_t), "NETSETUP_JOIN_STATUS is a 32-bit number");
  std::uint32_t number = 0;
  std::memcpy(&number, &status, sizeof number);
  // The raw 32-bit number is compared with Domain (3), so an answer such as 7 is rejected instead
  // of being cast into Kind.
  if (result != ERROR_SUCCESS || number > JoinFacts::Domain)
    return std::nullopt;
  // A null name gives an empty text.
  return JoinFacts{static_cast<JoinFacts::Kind>(number), name ? name : L""};
}

std::optional<std::wstring> ReadUserName() {
  return CopiedText(UNLEN + 1,
                    [](wchar_t* buffer, DWORD* size) { return GetUserNameW(buffer, size) != FALSE; });
}

// The domain of the process token's account.
std::optional<std::wstring> ReadUserDomain() {
  const std::optional<SidBytes> user = ProcessUserSid();
  if (!user)
    return std::nullopt;
  const std::optional<AccountName> account = LookupAccount(*user);
  if (!account)
    return std::nullopt;
  return account->domain;
}

std::optional<unsigned long> ReadInstallDate() {
  // The 64-bit view makes a 32-bit process read the same key as a 64-bit one, not the
  // WOW64-redirected copy.
  const NRegistryKey key(HKEY_LOCAL_MACHINE, CurrentVersionKeyPath, KEY_QUERY_VALUE | KEY_WOW64_64KEY);
  NRegistryValue value;
  if (!key.QueryValue(L"InstallDate", value) || value.Type() != REG_DWORD || value.Size() != sizeof(DWORD))
    return std::nullopt;
  return value.GetDword();
}

std::optional<long long> ReadBootTime() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // Milliseconds since boot, turned into FILETIME's 100-nanosecond units.
  const unsigned long long sinceBoot = GetTickCount64() * HundredNanosecondsPerMillisecond;
  const unsigned long long time =
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // Both checks keep the subtraction from wrapping: a clock set before 1970, or an uptime longer
  // than the time since 1970.
  if (time < UnixEpoch || time - UnixEpoch < sinceBoot)
    return std::nullopt;
  // For example, a clock 2000 seconds past 1970 and an uptime of 500 seconds give 1500.
  return static_cast<long long>((time - UnixEpoch - sinceBoot) / HundredNanosecondsPerSecond);
}

std::optional<TimeZoneFacts> ReadTimeZone() {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  const DWORD result = GetDynamicTimeZoneInformation(&zone);
  if (result == TIME_ZONE_ID_INVALID)
    return std::nullopt;
  TimeZoneFacts facts;
  // The key name is a fixed field. An empty field leaves keyName unset.
  const std::size_t length = wcsnlen(zone.TimeZoneKeyName, ARRAYSIZE(zone.TimeZoneKeyName));
  if (length > 0)
    facts.keyName.emplace(zone.TimeZoneKeyName, length);
  facts.bias = zone.Bias;
  // The daylight bias is added only when the system reports daylight time; any other answer adds
  // the standard bias. For example, a Bias of -60 with a DaylightBias of -60 gives -120.
  facts.currentBias = zone.Bias + (result == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
  return facts;
}

} // namespace

IdentityFacts ReadIdentityFacts() {
  IdentityFacts facts;
  facts.netBiosName = ComputerName(ComputerNameNetBIOS);
  facts.dnsHostName = ComputerName(ComputerNameDnsHostname);
  facts.dnsDomain = ComputerName(ComputerNameDnsDomain);
  facts.join = ReadJoin();
  facts.userName = ReadUserName();
  facts.userDomain = ReadUserDomain();
  facts.installDate = ReadInstallDate();
  facts.bootTime = ReadBootTime();
  facts.timeZone = ReadTimeZone();
  return facts;
}

} // namespace Native
} // namespace Tavrin
