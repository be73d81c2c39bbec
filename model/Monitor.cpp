/*
 * Builds monitors whose numbers are forced to 0 unless a readings mask marks them as read, and a
 * collection that deletes the monitors it holds.
 */
#include "model/Monitor.h"

namespace {
LiveCounter counter;
} // namespace

// Delegates with EveryReading, so all six numbers are kept and Has answers true for every bit.
Monitor::Monitor(uint32_t width, uint32_t height, uint32_t left, uint32_t top, uint32_t bitsPerPixel,
                 uint32_t refreshRate)
    : Monitor(width, height, left, top, bitsPerPixel, refreshRate, EveryReading) {}

// Each number is kept only when its bit is set, and bits above EveryReading are dropped; readings
// 37 is stored as 5, keeping width, left and top and zeroing height, depth and refresh rate.
Monitor::Monitor(uint32_t width, uint32_t height, uint32_t left, uint32_t top, uint32_t bitsPerPixel,
                 uint32_t refreshRate, uint32_t readings)
    : width(readings & WidthRead ? width : 0), height(readings & HeightRead ? height : 0),
      left(readings & PositionRead ? left : 0), top(readings & PositionRead ? top : 0),
      bitsPerPixel(readings & BitsPerPixelRead ? bitsPerPixel : 0),
      refreshRate(readings & RefreshRateRead ? refreshRate : 0), readings(readings & EveryReading),
      live(counter) {}

Monitor::~Monitor() = default;

long Monitor::LiveObjects() { return counter.Live(); }

MonitorCollection::MonitorCollection() = default;

// Clear deletes every monitor, so the collection must be the only owner of what it holds.
MonitorCollection::~MonitorCollection() { Clear(); }

void MonitorCollection::Add(const Monitor* monitor) {
  // A null monitor is ignored and never stored.
  if (!monitor)
    return;
  try {
    monitors.push_back(monitor); // grows by doubling
  } catch (...) {
    delete monitor; // owned from the call on
    throw;
  }
}

void MonitorCollection::Clear() {
  for (const Monitor* monitor : monitors)
    delete monitor;
  monitors.clear();
}
