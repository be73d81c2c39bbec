/*
 * Checks that CTime turns calendar fields into seconds since 1970, that the current time stays
 * within two seconds of std::time, and that times order by their seconds.
 */
#include "framework/CTime.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(CTime, CalendarAndNow) {
  EXPECT_EQ(CTime(1970, 1, 1, 0, 0, 0).GetTime(), 0);
  EXPECT_EQ(CTime(2007, 1, 1, 0, 0, 0).GetTime(), 1167609600);
  const int64_t now = CTime::GetCurrentTime().GetTime();
  EXPECT_LE(std::llabs(now - static_cast<int64_t>(std::time(nullptr))), 2);
  EXPECT_LT(CTime(1), CTime(2));
}
