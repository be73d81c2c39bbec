/*
 * Converts Windows FILETIME values, 100-nanosecond ticks since 1601, into the class's whole
 * seconds since 1970, both for a given UTC calendar time and for the current system time.
 */
#include "framework/CTime.h"

#include <windows.h>

namespace {
// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t UnixEpochInFileTime = 116444736000000000LL;

int64_t SecondsOf(const FILETIME& time) {
  const int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (ticks - UnixEpochInFileTime) / 10000000;
}
} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME calendar{};
  calendar.wYear = static_cast<WORD>(year);
  calendar.wMonth = static_cast<WORD>(month);
  calendar.wDay = static_cast<WORD>(day);
  calendar.wHour = static_cast<WORD>(hour);
  calendar.wMinute = static_cast<WORD>(minute);
  calendar.wSecond = static_cast<WORD>(second);
  FILETIME time{};
  // When SystemTimeToFileTime rejects the fields, such as month 13, seconds keeps its default of
  // 0.
  if (SystemTimeToFileTime(&calendar, &time))
    seconds = SecondsOf(time);
}

CTime CTime::GetCurrentTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return CTime(SecondsOf(now));
}
