#include "host/reports/AddressMasks.h"

#include <cstdint>
#include <cstdio>

namespace {

// The 32-bit mask of a prefix length of 0 to 32.
std::uint32_t Ipv4Mask(unsigned int prefixLength) {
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
  // The groups that have a bit set, all ones but the last, which may be partly set.
  const unsigned setGroups = (prefixLength + 15) / 16;
  std::string text;
  for (unsigned group = 0; group < setGroups; ++group) {
    const unsigned bits = prefixLength - group * 16 < 16 ? prefixLength - group * 16 : 16;
    char hex[8];
    snprintf(hex, sizeof(hex), "%x", (0xFFFFu << (16 - bits)) & 0xFFFFu);
    text += (group > 0 ? ":" : "") + std::string(hex);
  }
  const unsigned zeroGroups = 8 - setGroups;
  if (zeroGroups >= 2)
    return text + "::";
  if (zeroGroups == 1)
    return text + ":0";
  return text;
}
