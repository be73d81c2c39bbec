/*
 * Turns uninstall entries' registry data into facts. Both InstallDateText overloads reduce their
 * input to code units and share DateOfDigits, which demands eight ASCII digits naming a plausible
 * date. EstimatedSizeBytes accepts only a four-byte REG_DWORD.
 */
#include "native/formats/RegistryDataRules.h"

#include "native/formats/CalendarDate.h"
#include "native/formats/LittleEndian.h"

#include <algorithm>

namespace Tavrin {
namespace Native {

namespace {

constexpr std::size_t InstallDateLength = 8; // YYYYMMDD
constexpr std::size_t KilobyteSize = 1024;

bool IsDigit(std::uint32_t unit) { return unit >= '0' && unit <= '9'; }

// `units` holds the text's characters (code units); only ASCII digits pass, so their width does
// not matter.
template <typename Unit> std::optional<std::string> DateOfDigits(const Unit* units, std::size_t length) {
  // The length is checked first, so seven or nine characters fail before any digit is examined.
  if (length != InstallDateLength || !std::all_of(units, units + length, [](Unit unit) {
        return IsDigit(static_cast<std::uint32_t>(unit));
      }))
    return std::nullopt;
  unsigned number[InstallDateLength];
  for (std::size_t i = 0; i < InstallDateLength; ++i)
    number[i] = static_cast<unsigned>(units[i]) - '0';
  // Example: 20131030 gives year 2013, month 10 and day 30, written "2013-10-30"; 20130230 fails
  // in PlausibleDate because 30 February does not exist.
  const int year = static_cast<int>(number[0] * 1000 + number[1] * 100 + number[2] * 10 + number[3]);
  const std::optional<CalendarDate> date =
      PlausibleDate(year, number[4] * 10 + number[5], number[6] * 10 + number[7]);
  if (!date)
    return std::nullopt;
  return IsoDateText(*date);
}

} // namespace

std::optional<std::string> InstallDateText(const std::wstring& text) {
  return DateOfDigits(text.data(), text.size());
}

std::optional<std::string> InstallDateText(std::uint32_t type, const std::uint8_t* data, std::size_t size) {
  if ((type != RegistryTypeSz && type != RegistryTypeExpandSz) || data == nullptr)
    return std::nullopt;
  std::u16string text;
  // at + 1 < size reads whole UTF-16 units only; with a size of 5, units at 0 and 2 are read and
  // the odd last byte is left out.
  for (std::size_t at = 0; at + 1 < size; at += 2) {
    const std::uint16_t unit = ReadLittle16(data + at);
    if (unit == 0)
      break;
    if (text.size() == InstallDateLength)
      return std::nullopt; // longer than a date: no need to read on
    text += static_cast<char16_t>(unit);
  }
  return DateOfDigits(text.data(), text.size());
}

std::optional<std::uint64_t> EstimatedSizeBytes(std::uint32_t type, const std::uint8_t* data,
                                                std::size_t size) {
  if (type != RegistryTypeDword || data == nullptr || size != sizeof(std::uint32_t))
    return std::nullopt;
  // The value is widened to 64 bits before multiplying, so 0xFFFFFFFF kilobytes cannot wrap; 2
  // gives 2048.
  return static_cast<std::uint64_t>(ReadLittle32(data)) * KilobyteSize;
}

} // namespace Native
} // namespace Tavrin
