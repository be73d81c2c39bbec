/*
 * Turns prefix lengths into IPv4 and IPv6 mask texts, and an IPv4 address with a prefix into its
 * network. ParseDotted reads the address into a 32-bit number and Ipv4Mask builds the mask. The
 * two are joined with a bitwise AND, and DottedText writes the result out. A prefix out of range
 * or malformed address text gives nullopt.
 */
#include "host/reports/AddressMasks.h"

#include "native/facts/NetworkText.h"
#include "native/text/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace {

// The 32-bit mask of a prefix length of 0 to 32.
std::uint32_t Ipv4Mask(unsigned int prefixLength) {
  // Zero is its own case because shifting a 32-bit value by 32 is undefined in C++. For 24 the
  // shift is 8, giving 0xFFFFFF00.
  return prefixLength == 0 ? 0 : ~std::uint32_t{0} << (32 - prefixLength);
}

std::string DottedText(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Four decimal numbers of 0 to 255 joined by dots, each of one to three digits.
std::optional<std::uint32_t> ParseDotted(const std::string& text) {
  std::uint32_t address = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.')
        return std::nullopt;
      ++at;
    }
    unsigned value = 0;
    size_t digits = 0;
    // Reading stops after three digits, so "1234" leaves a digit that then fails the dot or end
    // check. Leading zeros are read as decimal: "010" is 10.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3) {
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || value > 255)
      return std::nullopt;
    address = address << 8 | value;
  }
  if (at != text.size())
    return std::nullopt;
  return address;
}

} // namespace

std::optional<std::string> Ipv4MaskText(unsigned int prefixLength) {
  if (prefixLength > 32)
    return std::nullopt;
  return DottedText(Ipv4Mask(prefixLength));
}

std::optional<std::string> Ipv4SubnetText(const std::string& address, unsigned int prefixLength) {
  const std::optional<std::uint32_t> parsed = ParseDotted(address);
  if (!parsed || prefixLength > 32)
    return std::nullopt;
  return DottedText(*parsed & Ipv4Mask(prefixLength));
}

std::optional<std::string> Ipv6MaskText(unsigned int prefixLength) {
  if (prefixLength > 128)
    return std::nullopt;
  // Ones first, then zeros: never one of the forms written with a dotted end.
  unsigned char mask[16] = {};
  for (unsigned int i = 0; i < 16; ++i) {
    // Each byte takes up to eight of the prefix bits left. For 20, bytes 0 and 1 take 8 and become
    // 0xFF. Byte 2 takes 4, and 0xFF00 >> 4 masked to a byte gives 0xF0.
    const unsigned int bits = prefixLength > i * 8 ? std::min(8u, prefixLength - i * 8) : 0u;
    mask[i] = static_cast<unsigned char>((0xFF00u >> bits) & 0xFFu);
  }
  return ToUtf8(Tavrin::Native::Ipv6AddressText(mask));
}
