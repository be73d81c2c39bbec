/*
 * Writes network facts as text. Hardware addresses become colon-joined hexadecimal pairs, IPv4
 * addresses are dotted, and IPv6 addresses are compressed groups with a dotted tail for embedded
 * IPv4 forms. Interface type and state numbers are looked up in small tables that fall back to a
 * prefix and the number.
 */
#include "native/facts/NetworkText.h"

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

const wchar_t UpperDigits[] = L"0123456789ABCDEF";

struct Name {
  unsigned long number;
  const wchar_t* text;
};

// Interface types of the IANA list that adapters commonly have.
const Name AdapterTypes[] = {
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
};

const Name AdapterStates[] = {
    {1, L"up"},      {2, L"down"},        {3, L"testing"},          {4, L"unknown"},
    {5, L"dormant"}, {6, L"not present"}, {7, L"lower layer down"},
};

template <std::size_t Count>
std::wstring NameOf(const Name (&names)[Count], unsigned long number, const wchar_t* otherwise) {
  for (const Name& name : names) {
    if (name.number == number)
      return name.text;
  }
  // A number not in the table: NameOf(AdapterTypes, 42, L"type ") gives "type 42".
  return otherwise + std::to_wstring(number);
}

void AppendDotted(std::wstring& text, const unsigned char* bytes) {
  for (int index = 0; index < 4; ++index) {
    if (index > 0)
      text += L'.';
    text += std::to_wstring(bytes[index]);
  }
}

void AppendGroup(std::wstring& text, unsigned int group) {
  wchar_t digits[8];
  // A 16-bit group needs at most four digits plus the terminator, within the eight.
  swprintf(digits, 8, L"%x", group);
  text += digits;
}

// Groups in hexadecimal without leading zeros, the longest run of two or more zero groups (the
// first of equal runs) written "::".
std::wstring CompressedGroups(const unsigned int* groups, int count) {
  int runStart = -1;
  // Starting at 1 means only runs of two or more zero groups count, and the strict comparison
  // keeps the first of equal runs. For 1,0,0,2,0,0,0,3 the run at index 4 (three groups) wins, and
  // the text is "1:0:0:2::3".
  int runLength = 1;
  for (int index = 0; index < count;) {
    int end = index;
    while (end < count && groups[end] == 0)
      ++end;
    if (end - index > runLength) {
      runStart = index;
      runLength = end - index;
    }
    index = end == index ? index + 1 : end;
  }
  std::wstring text;
  for (int index = 0; index < count; ++index) {
    if (index == runStart) {
      text += L"::";
      index += runLength - 1;
      continue;
    }
    // No colon follows "::" or starts the text, so a leading run gives "::1" and all zeros give
    // "::".
    if (!text.empty() && text.back() != L':')
      text += L':';
    AppendGroup(text, groups[index]);
  }
  return text;
}

} // namespace

std::wstring HardwareAddressText(const unsigned char* bytes, std::size_t length) {
  std::wstring text;
  for (std::size_t index = 0; index < length; ++index) {
    if (index > 0)
      text += L':';
    // High nibble first: 0xFC gives "FC".
    text += UpperDigits[bytes[index] >> 4];
    text += UpperDigits[bytes[index] & 0x0F];
  }
  return text;
}

std::wstring Ipv4AddressText(const unsigned char (&bytes)[4]) {
  std::wstring text;
  AppendDotted(text, bytes);
  return text;
}

std::wstring Ipv6AddressText(const unsigned char (&bytes)[16]) {
  unsigned int groups[8];
  for (int index = 0; index < 8; ++index)
    groups[index] = (unsigned(bytes[2 * index]) << 8) | bytes[2 * index + 1];

  // Addresses that carry an IPv4 address in their last 32 bits show it dotted.
  const bool zeroPrefix = groups[0] == 0 && groups[1] == 0 && groups[2] == 0 && groups[3] == 0;
  const wchar_t* embedding = nullptr;
  // The compatible form needs a non-zero seventh group, so the loopback ::1 falls through to the
  // compressed "::1" rather than a dotted form.
  if (zeroPrefix && groups[4] == 0 && groups[5] == 0xFFFF)
    embedding = L"::ffff:"; // mapped
  else if (zeroPrefix && groups[4] == 0xFFFF && groups[5] == 0)
    embedding = L"::ffff:0:"; // translated
  else if (zeroPrefix && groups[4] == 0 && groups[5] == 0 && groups[6] != 0)
    embedding = L"::"; // compatible
  if (embedding) {
    std::wstring text = embedding;
    AppendDotted(text, bytes + 12);
    return text;
  }
  const bool isatap = (groups[4] & ~0x0200U) == 0 && groups[5] == 0x5EFE;
  std::wstring text = CompressedGroups(groups, isatap ? 6 : 8);
  if (isatap) {
    text += L':';
    AppendDotted(text, bytes + 12);
  }
  return text;
}

std::wstring NetworkAdapterTypeName(unsigned long type) { return NameOf(AdapterTypes, type, L"type "); }

std::wstring NetworkAdapterStatusName(unsigned long status) {
  return NameOf(AdapterStates, status, L"status ");
}

} // namespace Native
} // namespace Tavrin
