// The texts of network facts, by table; every IPv6 case is also checked against the platform's own
// formatter (RtlIpv6AddressToStringW of ntdll), which Wine writes as Windows does.
#include "native/facts/NetworkText.h"

#include "native/core/DynamicCall.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Tavrin::Native;

namespace {

using RtlIpv6AddressToStringFunction = wchar_t*(WINAPI*)(const unsigned char*, wchar_t*);

// Groups are 16-bit numbers in host order. ToBytes turns them into the network-order bytes that
// both formatters take.
struct Ipv6Case {
  unsigned short groups[8];
  const wchar_t* text;
};

// Each text must come both from Ipv6AddressText and from ntdll for the same bytes. This ties the
// table to the platform's formatting.
const Ipv6Case Ipv6Cases[] = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, L"::"},
    {{0, 0, 0, 0, 0, 0, 0, 1}, L"::1"},
    {{0, 0, 0, 0, 0, 0, 0, 2}, L"::2"},
    {{1, 0, 0, 0, 0, 0, 0, 0}, L"1::"},
    {{0, 1, 0, 0, 0, 0, 0, 0}, L"0:1::"},
    {{0xFD00, 0, 0, 0, 0, 0, 0, 2}, L"fd00::2"},
    {{0xFE80, 0, 0, 0, 0xFC, 0xFF, 0xFE00, 1}, L"fe80::fc:ff:fe00:1"},
    // A single zero group stays; the longest run is compressed, the first of equal runs.
    {{0x2001, 0xDB8, 0, 1, 1, 1, 1, 1}, L"2001:db8:0:1:1:1:1:1"},
    {{0x2001, 0xDB8, 0, 0, 1, 0, 0, 1}, L"2001:db8::1:0:0:1"},
    {{0x2001, 0, 0, 1, 0, 0, 0, 1}, L"2001:0:0:1::1"},
    {{0x2001, 0xDB8, 0xABCD, 0x12, 0, 0, 0, 0}, L"2001:db8:abcd:12::"},
    {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
     L"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
    // IPv4 inside: mapped, translated, compatible, ISATAP; the NAT64 prefix is not dotted.
    {{0, 0, 0, 0, 0, 0xFFFF, 0xC000, 0x0202}, L"::ffff:192.0.2.2"},
    {{0, 0, 0, 0, 0xFFFF, 0, 0xC000, 0x0202}, L"::ffff:0:192.0.2.2"},
    {{0, 0, 0, 0, 0, 0, 0xC000, 0x0202}, L"::192.0.2.2"},
    {{0, 0, 0, 0, 0, 0, 1, 0}, L"::0.1.0.0"},
    {{0xFE80, 0, 0, 0, 0, 0x5EFE, 0xC000, 0x0202}, L"fe80::5efe:192.0.2.2"},
    {{0xFE80, 0, 0, 0, 0x200, 0x5EFE, 0xC000, 0x0202}, L"fe80::200:5efe:192.0.2.2"},
    {{0x2001, 0xDB8, 1, 2, 0, 0x5EFE, 0xA00, 1}, L"2001:db8:1:2:0:5efe:10.0.0.1"},
    {{0, 0, 0, 0, 0, 0x5EFE, 0xC000, 0x0202}, L"::5efe:192.0.2.2"},
    {{0x64, 0xFF9B, 0, 0, 0, 0, 0xC000, 0x0202}, L"64:ff9b::c000:202"},
};

// Big-endian, high byte first. For example, 0xFD00 gives FD 00 and 0x0202 gives 02 02.
void ToBytes(const unsigned short (&groups)[8], unsigned char (&bytes)[16]) {
  for (int index = 0; index < 8; ++index) {
    bytes[2 * index] = static_cast<unsigned char>(groups[index] >> 8);
    bytes[2 * index + 1] = static_cast<unsigned char>(groups[index] & 0xFF);
  }
}

} // namespace

TEST(NetworkText, HardwareAddressesAreUpperCasePairsOfAnyLength) {
  const unsigned char mac[] = {0x02, 0xFC, 0x00, 0x0A, 0xBE, 0xEF};
  const unsigned char eight[] = {0, 1, 2, 3, 4, 5, 6, 0xFF};
  EXPECT_EQ(HardwareAddressText(mac, sizeof mac), L"02:FC:00:0A:BE:EF");
  EXPECT_EQ(HardwareAddressText(eight, sizeof eight), L"00:01:02:03:04:05:06:FF");
  // The length counts bytes. One byte gives two digits with no colon.
  EXPECT_EQ(HardwareAddressText(mac, 1), L"02");
  EXPECT_EQ(HardwareAddressText(mac, 0), L"");
  // A length of 0 gives empty text, even with a null pointer.
  EXPECT_EQ(HardwareAddressText(nullptr, 0), L"");
}

TEST(NetworkText, Ipv4AddressesAreDottedDecimal) {
  const unsigned char zero[4] = {0, 0, 0, 0};
  const unsigned char test[4] = {192, 0, 2, 2};
  const unsigned char top[4] = {255, 255, 255, 255};
  // Covers both ends of each byte's range: 0 and 255.
  EXPECT_EQ(Ipv4AddressText(zero), L"0.0.0.0");
  EXPECT_EQ(Ipv4AddressText(test), L"192.0.2.2");
  EXPECT_EQ(Ipv4AddressText(top), L"255.255.255.255");
}

TEST(NetworkText, Ipv6AddressesAsWindowsWritesThem) {
  auto platformText =
      DynamicCall::FindLoaded<RtlIpv6AddressToStringFunction>(L"ntdll.dll", "RtlIpv6AddressToStringW");
  ASSERT_NE(platformText, nullptr);
  for (const Ipv6Case& sample : Ipv6Cases) {
    unsigned char bytes[16];
    ToBytes(sample.groups, bytes);
    // The table's text must match first. The platform comparison below names the sample, so a
    // failing case can be found.
    EXPECT_EQ(Ipv6AddressText(bytes), sample.text);
    // Has room for the longest IPv6 text, including the dotted IPv4 forms.
    wchar_t platform[64] = L"";
    platformText(bytes, platform);
    EXPECT_EQ(Ipv6AddressText(bytes), platform) << "platform text for " << std::wstring(sample.text);
  }
}

TEST(NetworkText, AdapterTypesAndStatesByName) {
  const struct {
    unsigned long type;
    const wchar_t* name;
  } types[] = {
      {1, L"other"},
      {6, L"Ethernet"},
      {9, L"token ring"},
      {15, L"FDDI"},
      {23, L"PPP"},
      {24, L"loopback"},
      {37, L"ATM"},
      {71, L"Wi-Fi"},
      {131, L"tunnel"},
      {144, L"IEEE 1394"},
      {243, L"mobile broadband"},
      {244, L"mobile broadband"},
      {0, L"type 0"},
      {53, L"type 53"},
      {0xFFFFFFFF, L"type 4294967295"},
  };
  for (const auto& sample : types)
    EXPECT_EQ(NetworkAdapterTypeName(sample.type), sample.name);
  // Indexed by the status number. Status 0 has no name and prints as "status 0".
  const wchar_t* const states[] = {L"status 0", L"up",      L"down",        L"testing",
                                   L"unknown",  L"dormant", L"not present", L"lower layer down"};
  for (unsigned long status = 0; status < 8; ++status)
    EXPECT_EQ(NetworkAdapterStatusName(status), states[status]);
  // Status 8 and above also fall back to their decimal number.
  EXPECT_EQ(NetworkAdapterStatusName(8), L"status 8");
  EXPECT_EQ(NetworkAdapterStatusName(0xFFFFFFFF), L"status 4294967295");
}
