/*
 * Keeps one process-wide table of display calls, filled with the real functions on first use.
 * DisplayApi() reads it, and DisplayApiOverride lets a test change its entries.
 */
#include "native/facts/DisplayApi.h"

namespace Tavrin {
namespace Native {

namespace {

DisplayApiTable RealDisplayApi() {
  DisplayApiTable table;
  table.EnumDisplayDevicesW = ::EnumDisplayDevicesW;
  table.EnumDisplaySettingsExW = ::EnumDisplaySettingsExW;
  return table;
}

DisplayApiTable& CurrentDisplayApi() {
  // As a function-local static, the table is filled once, on the first call.
  static DisplayApiTable table = RealDisplayApi();
  return table;
}

} // namespace

const DisplayApiTable& DisplayApi() { return CurrentDisplayApi(); }

// Both construction and destruction restore the real entries, so a test starts from the real calls
// and leaves none of its own behind.
DisplayApiOverride::DisplayApiOverride() { CurrentDisplayApi() = RealDisplayApi(); }

DisplayApiOverride::~DisplayApiOverride() { CurrentDisplayApi() = RealDisplayApi(); }

// This is the same table DisplayApi() returns, so an edit applies at once.
DisplayApiTable& DisplayApiOverride::Table() { return CurrentDisplayApi(); }

} // namespace Native
} // namespace Tavrin
