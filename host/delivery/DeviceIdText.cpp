/*
 * Builds and checks the text forms of the device id time and the agent id character by character,
 * without a regular expression library. For in-range parts, IsDeviceIdTime accepts what
 * DeviceIdTimeText produces.
 */
#include "host/delivery/DeviceIdText.h"

#include <cstdio>

std::wstring DeviceIdTimeText(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                              unsigned second) {
  wchar_t text[64];
  // Each part is reduced modulo its field's size, so the text always has 19 characters; year 12345
  // becomes 2345 and year 5 becomes 0005.
  swprintf(text, 64, L"%04u-%02u-%02u-%02u-%02u-%02u", year % 10000, month % 100, day % 100, hour % 100,
           minute % 100, second % 100);
  return text;
}

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsLowerHexDigit(wchar_t c) { return IsDigit(c) || (c >= L'a' && c <= L'f'); }

// The number of two digits at text[at], or -1.
int TwoDigits(const std::wstring& text, std::size_t at) {
  // Callers keep at + 1 inside the text: IsDeviceIdTime has checked the length 19 and its last
  // field starts at 17.
  if (!IsDigit(text[at]) || !IsDigit(text[at + 1]))
    return -1;
  return (text[at] - L'0') * 10 + (text[at + 1] - L'0');
}

} // namespace

bool IsDeviceIdTime(const std::wstring& text) {
  // YYYY-MM-DD-HH-MM-SS
  if (text.size() != 19)
    return false;
  for (std::size_t at = 0; at < 4; ++at) {
    if (!IsDigit(text[at]))
      return false;
  }
  const struct {
    std::size_t at;
    int low, high;
  } fields[] = {{5, 1, 12}, {8, 1, 31}, {11, 0, 23}, {14, 0, 59}, {17, 0, 59}};
  for (const auto& field : fields) {
    if (text[field.at - 1] != L'-')
      return false;
    const int number = TwoDigits(text, field.at);
    if (number < field.low || number > field.high)
      return false;
  }
  return true;
}

std::wstring DeviceId(const std::wstring& hostName, const std::wstring& time) {
  return hostName + L"-" + time;
}

bool IsAgentId(const std::wstring& text) {
  if (text.size() != 36)
    return false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool dash = at == 8 || at == 13 || at == 18 || at == 23;
    if (dash ? text[at] != L'-' : !IsLowerHexDigit(text[at]))
      return false;
  }
  return true;
}
