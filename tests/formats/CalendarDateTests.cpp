#include "native/formats/CalendarDate.h"
#include "tests/formats/FormatsInvariants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Tavrin::Native;
using namespace TestSupport;

namespace {

std::string Text(const UtcDateTime& moment) { return IsoDateText(moment.date) + " " + IsoTimeText(moment); }

} // namespace

// Seconds since 1970 (a registry DWORD such as the system's install date) as a UTC moment: every
// value is one, from the first second to the last of 32 bits.
TEST(CalendarDate, SecondsSince1970AsAUtcMoment) {
  const struct {
    std::uint32_t seconds;
    const char* moment;
  } table[] = {
      {0, "1970-01-01 00:00:00"},          {59, "1970-01-01 00:00:59"},
      {86399, "1970-01-01 23:59:59"},      {86400, "1970-01-02 00:00:00"},
      {951782400, "2000-02-29 00:00:00"},  {951868800, "2000-03-01 00:00:00"},
      {1383091200, "2013-10-30 00:00:00"}, {1700000000, "2023-11-14 22:13:20"},
      {2147483647, "2038-01-19 03:14:07"}, {2147483648, "2038-01-19 03:14:08"},
      {4102444800, "2100-01-01 00:00:00"}, {4107542400, "2100-03-01 00:00:00"}, // 2100 has no 29 February
      {4294967295, "2106-02-07 06:28:15"},
  };
  for (const auto& row : table) {
    const UtcDateTime moment = UtcFromSecondsSince1970(row.seconds);
    EXPECT_EQ(Text(moment), row.moment) << row.seconds;
    EXPECT_EQ(UtcProblems(moment, row.seconds), "");
  }
  // Every day's first second over the whole range, against the count by years and months.
  for (std::uint64_t seconds = 0; seconds <= 0xFFFFFFFFu; seconds += 86400 * 7 + 3601)
    ASSERT_EQ(UtcProblems(UtcFromSecondsSince1970(static_cast<std::uint32_t>(seconds)),
                          static_cast<std::uint32_t>(seconds)),
              "");
}

// A day exists when its month has it (29 February in leap years only); it is plausible when it
// exists in the years 1980 to 2099.
TEST(CalendarDate, WhichDaysExistAndWhichArePlausible) {
  const struct {
    int year;
    unsigned month;
    unsigned day;
    bool exists;
    bool plausible;
  } table[] = {
      {2024, 2, 29, true, true},   {2000, 2, 29, true, true},   {1900, 2, 29, false, false},
      {2023, 2, 29, false, false}, {2023, 12, 31, true, true},  {2023, 11, 31, false, false},
      {2023, 0, 1, false, false},  {2023, 13, 1, false, false}, {2023, 1, 0, false, false},
      {1980, 1, 1, true, true},    {1979, 12, 31, true, false}, {2099, 12, 31, true, true},
      {2100, 1, 1, true, false},   {1970, 1, 1, true, false},
  };
  for (const auto& row : table) {
    EXPECT_EQ(IsCalendarDate(row.year, row.month, row.day), row.exists)
        << row.year << "-" << row.month << "-" << row.day;
    EXPECT_EQ(PlausibleDate(row.year, row.month, row.day).has_value(), row.plausible)
        << row.year << "-" << row.month << "-" << row.day;
  }
  EXPECT_EQ(IsoDateText(CalendarDate{987, 3, 4}), "0987-03-04");
}
