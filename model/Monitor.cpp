#include "model/Monitor.h"

namespace {
LiveCounter counter;
} // namespace

Monitor::Monitor(uint32_t width, uint32_t height, uint32_t left, uint32_t top, uint32_t bitsPerPixel,
                 uint32_t refreshRate)
    : width(width), height(height), left(left), top(top), bitsPerPixel(bitsPerPixel),
      refreshRate(refreshRate), live(counter) {}

Monitor::~Monitor() = default;

long Monitor::LiveObjects() { return counter.Live(); }

MonitorCollection::MonitorCollection() = default;

MonitorCollection::~MonitorCollection() { Clear(); }

void MonitorCollection::Add(const Monitor* monitor) {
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
