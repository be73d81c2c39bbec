/*
 * Stamps each item with the current FILETIME tick count and converts it to Unix seconds for
 * GetTime and to milliseconds since 2007 for Get2007SpanMs.
 */
#include "model/ItemBase.h"

#include <windows.h>

namespace {
constexpr uint64_t TicksPerSecond = 10000000;
constexpr uint64_t TicksPerMs = 10000;
// 100-nanosecond intervals from 1601-01-01 to 1970-01-01 and to 2007-01-01.
constexpr uint64_t UnixEpochTicks = 116444736000000000ULL;
constexpr uint64_t Year2007Ticks = UnixEpochTicks + 1167609600ULL * TicksPerSecond;
} // namespace

NTimeCounter NTimeCounter::Now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // Joins the two 32-bit halves into one 64-bit tick count.
  return NTimeCounter((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

ItemBase::ItemBase() : time(NTimeCounter::Now()) {}

ItemBase::~ItemBase() = default;

CTime ItemBase::GetTime() const {
  // Integer division drops the part below one second.
  return CTime(static_cast<int64_t>((time.Ticks() - UnixEpochTicks) / TicksPerSecond));
}

void ItemBase::SetTime(NTimeCounter newTime) { time = newTime; }

uint64_t ItemBase::Get2007SpanMs() const {
  // The comparison keeps the unsigned subtraction from wrapping; 2007-01-01 plus 15000 ticks gives
  // 1 ms.
  return time.Ticks() > Year2007Ticks ? (time.Ticks() - Year2007Ticks) / TicksPerMs : 0;
}
