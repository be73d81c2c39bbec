#pragma once
// The masks and subnets of IP addresses as inventory servers take them, from an address's text and
// its prefix length: "255.255.255.0", "192.0.2.0", "ffff:ffff:ffff:ffff::". Pure functions.

#include <optional>
#include <string>

// The IPv4 mask of a prefix length of 0 to 32 ("255.255.255.0" for 24); unavailable beyond 32.
std::optional<std::string> Ipv4MaskText(unsigned int prefixLength);

// The network an IPv4 address in dotted decimal belongs to under the prefix length ("192.0.2.0"
// for "192.0.2.2" and 24); unavailable for a text that is not four numbers of 0 to 255 joined by
// dots, or a prefix length beyond 32.
std::optional<std::string> Ipv4SubnetText(const std::string& address, unsigned int prefixLength);

// The IPv6 mask of a prefix length of 0 to 128, written as Windows writes addresses: lower-case
// groups without leading zeros, the zero groups at the end as "::" when there are two or more
// ("ffff:ffff:ffff:ffff::" for 64, "::" for 0); unavailable beyond 128.
std::optional<std::string> Ipv6MaskText(unsigned int prefixLength);
