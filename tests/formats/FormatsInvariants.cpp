/*
 * Checks the parsers' results against rules written apart from the parsers. Each check either
 * returns a single reason or appends one line per problem, and an empty text means the result
 * passed. TextProblems walks a text with its own UTF-8 decoder, and the SMBIOS and EDID checks run
 * it on every text field before checking ranges and which facts may appear together. The input
 * checks run a parser on raw bytes and hand its results to those checks, so a caller needs only
 * the bytes. Dates and times are checked against a calendar counted here by whole years and
 * months.
 */
#include "tests/formats/FormatsInvariants.h"

#include "native/formats/LittleEndian.h"
#include "native/formats/RegistryDataRules.h"
#include "native/formats/SmbiosEntryPoint.h"

using namespace Tavrin::Native;

namespace TestSupport {

namespace {

// The code point of the UTF-8 sequence at text[at], and its length in `length`; -1 when the
// sequence is ill-formed. Written apart from the parsers' own decoder, so that the two check each
// other.
long Decode(const std::string& text, std::size_t at, std::size_t& length) {
  // The lead byte fixes the sequence length and how many of its own bits carry the code point.
  // `smallest` is the least code point that length may hold, so a longer form of a smaller value
  // is rejected as overlong. Lone continuation bytes 0x80 to 0xBF and leads 0xF8 and above fall to
  // the else branch and give -1.
  const auto lead = static_cast<unsigned char>(text[at]);
  long codePoint = 0;
  long smallest = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
    smallest = 0x10000;
  } else {
    return -1;
  }
  // A sequence cut short by the end of the text fails here before any byte past the end is read.
  // The subtraction cannot wrap because the caller only passes at < size.
  if (text.size() - at < length)
    return -1;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80)
      return -1;
    // Each continuation byte adds six bits. For E0 A4 80 the lead gives 0, then 0 << 6 | 0x24 =
    // 0x24, then 0x24 << 6 | 0 = 0x900, which clears the 0x800 floor.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Surrogates and values above U+10FFFF fail even when the bytes have the right shape. For
  // example, F4 90 80 80 builds 4, 0x110, 0x4400 and then 0x110000, which is over the limit.
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return -1;
  return codePoint;
}

void Add(std::string& problems, const std::string& what) { problems += what + "\n"; }

// An absent field passes. A present field's problem is prefixed with its field name, so several
// fields can report into one text.
void CheckText(std::string& problems, const char* field, const std::optional<std::string>& text,
               bool asciiOnly = false) {
  if (text) {
    const std::string found = TextProblems(*text, asciiOnly);
    if (!found.empty())
      Add(problems, std::string(field) + ": " + found);
  }
}

// Lower-case a to f are not accepted, so the UUID check also demands upper case.
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Positions 8, 13, 18 and 23 must be dashes and the other 32 must be hex digits. The two flags
// track whether all 32 digits are '0' or all are 'F'.
std::string UuidProblems(const std::string& uuid) {
  if (uuid.size() != 36)
    return "not 36 characters";
  bool allZero = true;
  bool allF = true;
  for (std::size_t i = 0; i < uuid.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? uuid[i] != '-' : !IsHexDigit(uuid[i]))
      return "not the 8-4-4-4-12 form in upper-case hexadecimal";
    if (!dash) {
      allZero = allZero && uuid[i] == '0';
      allF = allF && uuid[i] == 'F';
    }
  }
  return allZero || allF ? "all zeros or all ones, which mean no UUID" : "";
}

// Gregorian rule: 2000 is a leap year, 2100 is not.
bool IsLeap(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since days[month - 1] is not bounds-checked. Both callers test the month
// first, and the || short-circuits before this call.
unsigned MonthDays(unsigned year, unsigned month) {
  static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

} // namespace

// Returns only the first problem found. The order is: empty, then a U+0020 space at either end
// (other blanks are left to the character loop), then each character from the front.
std::string TextProblems(const std::string& text, bool asciiOnly) {
  if (text.empty())
    return "empty";
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  if (first == ' ' || last == ' ')
    return "a blank at an end";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    const long codePoint = Decode(text, at, length);
    if (codePoint < 0)
      return "not valid UTF-8 at byte " + std::to_string(at);
    // Judged on the decoded code point, so the two-byte encoding of a C1 control fails here just
    // as DEL and the C0 controls do.
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F))
      return "a control character at byte " + std::to_string(at);
    // U+FFFD passes in ASCII-only text because it stands where a byte was replaced.
    if (asciiOnly && codePoint > 0x7E && codePoint != 0xFFFD)
      return "a character outside printable ASCII at byte " + std::to_string(at);
    at += length;
  }
  return "";
}

// Unlike TextProblems, collects every problem, one line each, instead of stopping at the first.
std::string SmbiosProblems(const SmbiosFacts& facts) {
  std::string problems;
  CheckText(problems, "biosVendor", facts.biosVendor);
  CheckText(problems, "biosVersion", facts.biosVersion);
  CheckText(problems, "biosReleaseDate", facts.biosReleaseDate);
  CheckText(problems, "systemManufacturer", facts.systemManufacturer);
  CheckText(problems, "systemProductName", facts.systemProductName);
  CheckText(problems, "systemSerialNumber", facts.systemSerialNumber);
  CheckText(problems, "boardManufacturer", facts.boardManufacturer);
  CheckText(problems, "boardProduct", facts.boardProduct);
  // The ISO date must come with the table's own release date text, and its form is checked even
  // when that text is missing.
  if (facts.biosReleaseDateIso) {
    if (!facts.biosReleaseDate)
      Add(problems, "an ISO release date without the table's");
    const std::string found = IsoDateProblems(*facts.biosReleaseDateIso);
    if (!found.empty())
      Add(problems, "biosReleaseDateIso: " + found);
  }
  if (facts.systemUuid) {
    const std::string found = UuidProblems(*facts.systemUuid);
    if (!found.empty())
      Add(problems, "systemUuid: " + found);
  }
  // A present chassis type must be 1 to 127.
  if (facts.chassisType && (*facts.chassisType == 0 || *facts.chassisType > 127))
    Add(problems, "chassisType out of 1 to 127");
  if ((facts.chassisTypeName || facts.notebookChassis) && !facts.chassisType)
    Add(problems, "a chassis name or notebook without a chassis type");
  // Every parsed fact needs the header's version. The chassis name and notebook flag are left out
  // here because they already need chassisType above.
  if (!facts.version &&
      (facts.biosVendor || facts.biosVersion || facts.biosReleaseDate || facts.systemManufacturer ||
       facts.systemProductName || facts.systemSerialNumber || facts.systemUuid || facts.boardManufacturer ||
       facts.boardProduct || facts.chassisType))
    Add(problems, "facts without a header");
  return problems;
}

std::string EdidProblems(const EdidFacts& facts) {
  std::string problems;
  // An unsound block must carry no facts at all. The function returns right after, since the
  // checks below assume a sound block.
  if (!facts.blockValid) {
    if (facts.version || facts.manufacturerId || facts.productCode || facts.serialNumber || facts.serial ||
        facts.name || !facts.texts.empty() || facts.week || facts.year || facts.modelYear)
      Add(problems, "facts of a block that is not sound");
    return problems;
  }
  if (!facts.version || !facts.productCode)
    Add(problems, "a sound block without its version or product code");
  if (facts.manufacturerId) {
    const std::string& id = *facts.manufacturerId;
    if (id.size() != 3 || id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
      Add(problems, "manufacturerId not three letters A to Z");
  }
  if (facts.serialNumber && *facts.serialNumber == 0)
    Add(problems, "a numeric serial of 0");
  if (facts.serialNumber && !facts.serial)
    Add(problems, "a numeric serial without a serial");
  // EDID texts are held to printable ASCII plus U+FFFD.
  CheckText(problems, "serial", facts.serial, true);
  CheckText(problems, "name", facts.name, true);
  for (const std::string& text : facts.texts)
    CheckText(problems, "texts", text, true);
  if (facts.week && (*facts.week < 1 || *facts.week > 54))
    Add(problems, "week out of 1 to 54");
  // Both years allow 1990 to 1990 + 255, the span of a one-byte offset from 1990; for example, an
  // offset of 34 gives 2024.
  for (const std::optional<unsigned>& year : {facts.year, facts.modelYear})
    if (year && (*year < 1990 || *year > 1990 + 255))
      Add(problems, "a year out of 1990 to 2245");
  // A model year excludes a week or year of manufacture, and a sound block needs one of the two
  // years.
  if (facts.modelYear && (facts.year || facts.week))
    Add(problems, "a model year beside a week or year of manufacture");
  if (!facts.modelYear && !facts.year)
    Add(problems, "a sound block with neither year");
  return problems;
}

// Positions 4 and 7 must be dashes and the other eight must be digits. This is checked before
// std::stoul, so it never sees a non-digit and cannot throw.
std::string IsoDateProblems(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return "not YYYY-MM-DD";
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9')
      return "not YYYY-MM-DD";
  const unsigned year = static_cast<unsigned>(std::stoul(text.substr(0, 4)));
  const unsigned month = static_cast<unsigned>(std::stoul(text.substr(5, 2)));
  const unsigned day = static_cast<unsigned>(std::stoul(text.substr(8, 2)));
  if (year < FirstPlausibleYear || year > LastPlausibleYear)
    return "a year out of the plausible range";
  // The month is range-checked before MonthDays needs it. For example, year 2023, month 2, day 29
  // fails because MonthDays(2023, 2) is 28.
  if (month < 1 || month > 12 || day < 1 || day > MonthDays(year, month))
    return "a day that does not exist";
  return "";
}

std::string UtcProblems(const UtcDateTime& moment, std::uint32_t seconds) {
  const CalendarDate& date = moment.date;
  // 1970 to 2106 spans every 32-bit count of seconds, and the range check keeps MonthDays inside
  // its table.
  if (date.year < 1970 || date.year > 2106 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > MonthDays(static_cast<unsigned>(date.year), date.month) || moment.hour > 23 ||
      moment.minute > 59 || moment.second > 59)
    return "a field out of its range";
  std::uint64_t days = 0;
  for (unsigned year = 1970; year < static_cast<unsigned>(date.year); ++year)
    days += IsLeap(year) ? 366 : 365;
  for (unsigned month = 1; month < date.month; ++month)
    days += MonthDays(static_cast<unsigned>(date.year), month);
  // For year 1970, month 1, day 2 at 00:00:01 this gives 1 day, so counted is 86400 + 1 = 86401.
  days += date.day - 1;
  // 64-bit arithmetic, because the days of the late years times 86400 exceed 32 bits before the
  // comparison.
  const std::uint64_t counted =
      days * 86400 + std::uint64_t{moment.hour} * 3600 + std::uint64_t{moment.minute} * 60 + moment.second;
  if (counted != seconds)
    return "names " + std::to_string(counted) + " seconds, not " + std::to_string(seconds);
  return "";
}

std::string SizeProblems(std::uint64_t bytes) {
  // The largest size allowed is 0xFFFFFFFF * 1024. Any size that is not a whole number of
  // kilobytes fails.
  if (bytes % 1024 != 0 || bytes / 1024 > 0xFFFFFFFFu)
    return "not a 32-bit count of kilobytes";
  return "";
}

std::string SmbiosInputProblems(const std::uint8_t* data, std::size_t size) {
  std::string problems = SmbiosProblems(ParseRawSmbiosData(data, size));
  // The same bytes are also tried as an entry point. If one parses, lengthIsMaximum must hold
  // exactly when there are at least five bytes and the fourth is '3'.
  if (const std::optional<SmbiosEntryPoint> entry = ParseSmbiosEntryPoint(data, size))
    if (entry->lengthIsMaximum != (size >= 5 && data[3] == '3'))
      Add(problems, "an entry point of the other kind");
  return problems;
}

std::string EdidInputProblems(const std::uint8_t* data, std::size_t size) {
  return EdidProblems(ParseEdid(data, size));
}

std::string RegistryInputProblems(const std::uint8_t* data, std::size_t size) {
  // An empty input has no type byte and passes with no problem.
  if (size == 0)
    return "";
  // Only the low four bits are kept, so every input names a type from 0 to 15.
  const std::uint32_t type = data[0] & 0x0F;
  const std::uint8_t* value = data + 1;
  const std::size_t valueSize = size - 1;
  std::string problems;

  const std::optional<std::string> date = InstallDateText(type, value, valueSize);
  if (date) {
    const std::string found = IsoDateProblems(*date);
    if (!found.empty())
      Add(problems, "install date: " + found);
  }
  if (type == RegistryTypeSz || type == RegistryTypeExpandSz) {
    std::wstring text;
    // Decodes the text types here by hand as UTF-16, stopping at the first NUL or the last whole
    // unit and ignoring an odd trailing byte. This lets the byte and wide-text forms of
    // InstallDateText be compared.
    for (std::size_t at = 0; at + 1 < valueSize && ReadLittle16(value + at) != 0; at += 2)
      text += static_cast<wchar_t>(ReadLittle16(value + at));
    // Comparing the optionals also requires both to be absent together.
    if (InstallDateText(text) != date)
      Add(problems, "the install date of the text differs from that of the bytes");
  } else if (date) {
    Add(problems, "an install date of a type that is no text");
  }

  const std::optional<std::uint64_t> bytes = EstimatedSizeBytes(type, value, valueSize);
  // A size must come from a four-byte REG_DWORD and from nothing else.
  if (bytes.has_value() != (type == RegistryTypeDword && valueSize == 4))
    Add(problems, "an estimated size where there is none, or none where there is one");
  if (bytes) {
    const std::string found = SizeProblems(*bytes);
    if (!found.empty())
      Add(problems, "estimated size: " + found);
  }

  // Any four or more bytes, whatever the type, also serve as a little-endian count of seconds, so
  // the conversion is tried across all 32-bit values.
  if (valueSize >= 4) {
    const std::uint32_t seconds = ReadLittle32(value);
    const std::string found = UtcProblems(UtcFromSecondsSince1970(seconds), seconds);
    if (!found.empty())
      Add(problems, "seconds since 1970: " + found);
  }
  return problems;
}

} // namespace TestSupport
