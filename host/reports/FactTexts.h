#pragma once
// What both reports make of the machine's own facts before they write them: moments in time, the
// kinds of membership and chassis, address prefixes, sizes. A fact the system gave that cannot be
// what it claims to be is unavailable here, never shown as if it were.

#include "native/facts/IdentityFacts.h"
#include "native/facts/NetworkAdapterFacts.h"
#include "native/facts/OSProductFacts.h"
#include "native/formats/CalendarDate.h"
#include "native/formats/SmbiosTable.h"

#include <optional>
#include <string>

// The moment a count of seconds since 1970 names, when it names one of the plausible years (a
// count before 1980, such as 0 for a value never written, or one past 2099 is no real install
// or boot).
std::optional<Tavrin::Native::UtcDateTime> PlausibleMoment(std::optional<long long> secondsSince1970);
// "2010-05-15 05:09:14 UTC".
std::string MomentText(const Tavrin::Native::UtcDateTime& moment);
// "2010-05-15T05:09:14Z".
std::string IsoMoment(const Tavrin::Native::UtcDateTime& moment);

// "workgroup", "domain", "unjoined" or "unknown".
const char* JoinKindName(Tavrin::Native::JoinFacts::Kind kind);

// The name of the workgroup or domain the computer is a member of; unavailable when it is neither
// joined to one nor known to be.
std::optional<std::wstring> MembershipName(const Tavrin::Native::IdentityFacts& identity);

// The release's version and build, "6.1.7601".
std::string KernelVersionText(const Tavrin::Native::OSProductFacts& os);

// Servers count memory and disks in megabytes of 2^20 bytes.
constexpr unsigned long long BytesPerMegabyte = 1024ULL * 1024ULL;

// "+01:00" for a bias of -60 minutes (UTC = local time + bias); unavailable beyond a day either way.
std::optional<std::string> UtcOffsetText(long bias);

// The prefix length of an address of the family, when it fits the family's 32 or 128 bits.
std::optional<unsigned int> PrefixLength(const Tavrin::Native::NetworkAddress& address, bool ipv6);

// The adapter's first IPv4 gateway ("192.0.2.1"; IPv6 ones have colons); unavailable without one.
std::optional<std::wstring> FirstIpv4Gateway(const Tavrin::Native::NetworkAdapterFacts& adapter);

// "465.8 GiB", "12.0 MiB", "512 bytes": binary units, one decimal.
std::string ReadableBytes(unsigned long long bytes);

// "Notebook (type 10), a notebook kind", "Desktop (type 3)", "type 37" for a type without a name;
// unavailable without a chassis type.
std::optional<std::string> ChassisText(const Tavrin::Native::SmbiosFacts& firmware);
