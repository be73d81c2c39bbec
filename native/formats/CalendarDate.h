#pragma once
// Calendar dates and times of day, worked out without the platform's clock or time zone calls: the
// dates that registry values and firmware tables carry, checked and written in ISO 8601's form.

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin {
namespace Native {

// A day of the Gregorian calendar (the proleptic one before 1582, which no date here reaches).
struct CalendarDate {
  int year = 0;
  unsigned month = 0; // 1 to 12
  unsigned day = 0;   // 1 to the month's length
};

// A moment in UTC, to the second.
struct UtcDateTime {
  CalendarDate date;
  unsigned hour = 0;   // 0 to 23
  unsigned minute = 0; // 0 to 59
  unsigned second = 0; // 0 to 59
};

// The years a date written by an installer or a firmware maker may carry. 1980 is the first year a
// PC's real-time clock and its file systems can record; dates before it in such a place are
// placeholders (1970-01-01 from a zero time, 1900-01-01 from an empty one), not facts. A date past
// 2099 is a slip of the writer's, not a plan.
constexpr int FirstPlausibleYear = 1980;
constexpr int LastPlausibleYear = 2099;

// Whether the day exists: months of their length, 29 February in leap years only (every fourth
// year, but not the hundredth unless it is the four-hundredth).
bool IsCalendarDate(int year, unsigned month, unsigned day);

// The date when it exists and its year is plausible (above); unavailable otherwise.
std::optional<CalendarDate> PlausibleDate(int year, unsigned month, unsigned day);

// "YYYY-MM-DD", for years 0 to 9999.
std::string IsoDateText(const CalendarDate& date);

// "HH:MM:SS".
std::string IsoTimeText(const UtcDateTime& moment);

// The moment a count of seconds since 1970-01-01 00:00:00 UTC names, as a registry DWORD holds it
// (leap seconds are not counted, as in every such count): any value is a moment from 1970 to
// 2106-02-07 06:28:15. 0 is 1970-01-01 00:00:00; a caller for whom 0 means "never written" says so
// before it converts.
UtcDateTime UtcFromSecondsSince1970(std::uint32_t seconds);

} // namespace Native
} // namespace Tavrin
