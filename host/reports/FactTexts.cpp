/*
 * Turns platform facts into report texts: moments in time, the join kind and name, the kernel
 * version, the UTC offset, prefix lengths, the first IPv4 gateway, byte sizes and the chassis. A
 * function that can meet a value out of range answers nullopt instead of a text.
 */
#include "host/reports/FactTexts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using Tavrin::Native::UtcDateTime;

std::optional<UtcDateTime> PlausibleMoment(std::optional<long long> secondsSince1970) {
  // Counts at or below zero, or beyond 32 bits, are refused before the narrowing cast, so the
  // conversion never wraps. The year must then fall between FirstPlausibleYear and
  // LastPlausibleYear.
  if (!secondsSince1970 || *secondsSince1970 <= 0 || *secondsSince1970 > 0xFFFFFFFFLL)
    return std::nullopt;
  const UtcDateTime moment =
      Tavrin::Native::UtcFromSecondsSince1970(static_cast<std::uint32_t>(*secondsSince1970));
  if (moment.date.year < Tavrin::Native::FirstPlausibleYear ||
      moment.date.year > Tavrin::Native::LastPlausibleYear)
    return std::nullopt;
  return moment;
}

// The date, a space, the time and " UTC". IsoMoment below joins the same parts with "T" and ends
// with "Z".
std::string MomentText(const UtcDateTime& moment) {
  return Tavrin::Native::IsoDateText(moment.date) + " " + Tavrin::Native::IsoTimeText(moment) + " UTC";
}

std::string IsoMoment(const UtcDateTime& moment) {
  return Tavrin::Native::IsoDateText(moment.date) + "T" + Tavrin::Native::IsoTimeText(moment) + "Z";
}

// Unknown, and any value outside the enumeration, give "unknown".
const char* JoinKindName(Tavrin::Native::JoinFacts::Kind kind) {
  switch (kind) {
  case Tavrin::Native::JoinFacts::Workgroup:
    return "workgroup";
  case Tavrin::Native::JoinFacts::Domain:
    return "domain";
  case Tavrin::Native::JoinFacts::Unjoined:
    return "unjoined";
  case Tavrin::Native::JoinFacts::Unknown:
    break;
  }
  return "unknown";
}

// Only a workgroup or a domain has a name to give. An unjoined or unknown machine, or no join
// facts at all, gives nullopt.
std::optional<std::wstring> MembershipName(const Tavrin::Native::IdentityFacts& identity) {
  const auto& join = identity.join;
  if (join &&
      (join->kind == Tavrin::Native::JoinFacts::Workgroup || join->kind == Tavrin::Native::JoinFacts::Domain))
    return join->name;
  return std::nullopt;
}

std::string KernelVersionText(const Tavrin::Native::OSProductFacts& os) {
  return std::to_string(os.majorVersion) + "." + std::to_string(os.minorVersion) + "." +
         std::to_string(os.buildNumber);
}

std::optional<std::string> UtcOffsetText(long bias) {
  constexpr long long MinutesPerDay = 24LL * 60;
  // The bias is negated: a bias of -120 gives "+02:00" and 330 gives "-05:30". Offsets beyond a
  // whole day are refused, which also keeps the text inside the buffer.
  const long long offset = -static_cast<long long>(bias);
  if (offset < -MinutesPerDay || offset > MinutesPerDay)
    return std::nullopt;
  char text[16];
  snprintf(text, sizeof(text), "%c%02lld:%02lld", offset < 0 ? '-' : '+', std::llabs(offset) / 60,
           std::llabs(offset) % 60);
  return std::string(text);
}

std::optional<unsigned int> PrefixLength(const Tavrin::Native::NetworkAddress& address, bool ipv6) {
  // A prefix longer than the address family holds (32 bits, or 128 for IPv6) is refused.
  if (address.prefixLength > (ipv6 ? 128u : 32u))
    return std::nullopt;
  return address.prefixLength;
}

std::optional<std::wstring> FirstIpv4Gateway(const Tavrin::Native::NetworkAdapterFacts& adapter) {
  // A gateway with a colon is IPv6, so the first one without a colon is taken.
  for (const std::wstring& gateway : adapter.gateways)
    if (gateway.find(L':') == std::wstring::npos)
      return gateway;
  return std::nullopt;
}

std::string ReadableBytes(unsigned long long bytes) {
  const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  if (bytes < 1024)
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  // 1536 bytes gives "1.5 KiB" and 1048576 gives "1.0 MiB". The units stop at EiB, which a 64-bit
  // count never passes.
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  while (value >= 1024 && unit + 1 < sizeof(units) / sizeof(units[0])) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  snprintf(text, sizeof(text), "%.1f %s", value, units[unit]);
  return text;
}

std::optional<std::string> ChassisText(const Tavrin::Native::SmbiosFacts& firmware) {
  if (!firmware.chassisType)
    return std::nullopt;
  const std::string type = "type " + std::to_string(*firmware.chassisType);
  // With type 3 and the name "Desktop" this gives "Desktop (type 3)". Without a name it is only
  // "type 3".
  std::string text = firmware.chassisTypeName ? *firmware.chassisTypeName + " (" + type + ")" : type;
  if (firmware.notebookChassis)
    text += ", a notebook kind";
  return text;
}
