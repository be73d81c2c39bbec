#pragma once
// A point in time, in seconds since 1970-01-01 UTC.

#include <cstdint>

// Like the framework it stands in for, this header brings in the Windows API: names such as
// FindNextFile and GetCurrentTime are macros there, and must be renamed alike everywhere.
#include <windows.h>

class CTime {
public:
  CTime() = default;
  explicit CTime(int64_t seconds) : seconds(seconds) {}
  // The given UTC calendar time.
  CTime(int year, int month, int day, int hour, int minute, int second);

  static CTime GetCurrentTime();
  int64_t GetTime() const { return seconds; }

  friend bool operator==(CTime a, CTime b) { return a.seconds == b.seconds; }
  friend bool operator!=(CTime a, CTime b) { return a.seconds != b.seconds; }
  friend bool operator<(CTime a, CTime b) { return a.seconds < b.seconds; }

private:
  int64_t seconds = 0;
};
