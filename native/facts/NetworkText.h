#pragma once
// The texts of network facts, worked out from the numbers and bytes the system gives: link-layer
// and IP addresses, and the names of adapter types and states. Pure functions of their input.

#include <cstddef>
#include <string>

namespace Tavrin {
namespace Native {

// Bytes as upper-case hexadecimal pairs joined by colons ("02:FC:00:00:00:01"), however many
// there are; no bytes give empty text.
std::wstring HardwareAddressText(const unsigned char* bytes, std::size_t length);
// Dotted decimal, from the address's bytes in network order ("192.0.2.2").
std::wstring Ipv4AddressText(const unsigned char (&bytes)[4]);
// An IPv6 address as Windows writes it (RtlIpv6AddressToStringW): lower-case hexadecimal groups
// without leading zeros, the longest run of two or more zero groups (the first of equal runs)
// written "::", and the last 32 bits dotted in IPv4-mapped, -translated and -compatible addresses
// and ISATAP identifiers ("::ffff:192.0.2.2", "fe80::5efe:192.0.2.2"). No zone index.
std::wstring Ipv6AddressText(const unsigned char (&bytes)[16]);

// The kind of an interface by its type number (IF_TYPE_...): "Ethernet", "Wi-Fi", "PPP",
// "tunnel"...; a number not named here gives "type N". Never empty.
std::wstring NetworkAdapterTypeName(unsigned long type);
// An operational state (IF_OPER_STATUS): "up", "down", "testing", "unknown", "dormant",
// "not present", "lower layer down"; any other number gives "status N".
std::wstring NetworkAdapterStatusName(unsigned long status);

} // namespace Native
} // namespace Tavrin
