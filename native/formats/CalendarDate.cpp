#include "native/formats/CalendarDate.h"

#include <cstdio>

namespace Tavrin {
namespace Native {

namespace {

constexpr std::uint32_t SecondsPerDay = 86400;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(int year, unsigned month) {
  static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The date that lies `days` days after 1970-01-01. The count is shifted to an era that begins on
// 0000-03-01, so that the leap day falls at the end of each counted year: an era of 400 years
// has 146 097 days, a year from March on 365 days plus its leap day, and a month from March on a
// length the expression (153 * m + 2) / 5 gives.
CalendarDate DateFromDaysSince1970(std::uint32_t days) {
  const std::uint32_t fromEra = days + 719468; // days from 0000-03-01 to 1970-01-01
  const std::uint32_t era = fromEra / 146097;
  const std::uint32_t dayOfEra = fromEra - era * 146097;
  const std::uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::uint32_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  CalendarDate date;
  date.day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  date.month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  date.year = static_cast<int>(yearOfEra + era * 400) + (date.month <= 2 ? 1 : 0);
  return date;
}

std::string Formatted(const char* format, unsigned first, unsigned second, unsigned third) {
  char text[32];
  std::snprintf(text, sizeof text, format, first, second, third);
  return text;
}

} // namespace

bool IsCalendarDate(int year, unsigned month, unsigned day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::optional<CalendarDate> PlausibleDate(int year, unsigned month, unsigned day) {
  if (year < FirstPlausibleYear || year > LastPlausibleYear || !IsCalendarDate(year, month, day))
    return std::nullopt;
  return CalendarDate{year, month, day};
}

std::string IsoDateText(const CalendarDate& date) {
  return Formatted("%04u-%02u-%02u", static_cast<unsigned>(date.year), date.month, date.day);
}

std::string IsoTimeText(const UtcDateTime& moment) {
  return Formatted("%02u:%02u:%02u", moment.hour, moment.minute, moment.second);
}

UtcDateTime UtcFromSecondsSince1970(std::uint32_t seconds) {
  UtcDateTime moment;
  moment.date = DateFromDaysSince1970(seconds / SecondsPerDay);
  const std::uint32_t ofDay = seconds % SecondsPerDay;
  moment.hour = ofDay / 3600;
  moment.minute = ofDay / 60 % 60;
  moment.second = ofDay % 60;
  return moment;
}

} // namespace Native
} // namespace Tavrin
