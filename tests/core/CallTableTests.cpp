/*
 * Checks CallTable and ScopedCallOverride. The table is filled with the system's entries by
 * ClockTable::Real and read through Calls as a const reference. An override gives a writable copy
 * for its lifetime, starting from the entries in use. When it ends, the previous entries come
 * back, so nested overrides unwind in stack order.
 */
#include "native/core/CallTable.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <type_traits>

using Tavrin::Native::CallTable;
using Tavrin::Native::ScopedCallOverride;

namespace {

// A table of two calls of the same type, as the platform's tables have.
struct ClockTable {
  static ClockTable Real();
  decltype(&::GetTickCount) GetTickCount = nullptr;
  decltype(&::GetCurrentProcessId) GetCurrentProcessId = nullptr;
};

ClockTable ClockTable::Real() {
  ClockTable table;
  // TAVRIN_REAL_CALL assigns the table member the system function of the same name.
  TAVRIN_REAL_CALL(table, GetTickCount);
  TAVRIN_REAL_CALL(table, GetCurrentProcessId);
  return table;
}

const ClockTable& Clock() { return CallTable<ClockTable>::Calls(); }
// Product code reads the table; only an override writes it.
static_assert(std::is_same_v<decltype(CallTable<ClockTable>::Calls()), const ClockTable&>);

// Replacement entries with GetTickCount's signature; their distinct results, 7 and 8, show which
// table is in use.
DWORD WINAPI Seven() { return 7; }
DWORD WINAPI Eight() { return 8; }

} // namespace

TEST(CallTable, HoldsTheRealEntriesAssignedByName) {
  EXPECT_EQ(Clock().GetTickCount, &::GetTickCount);
  EXPECT_EQ(Clock().GetCurrentProcessId, &::GetCurrentProcessId);
  EXPECT_EQ(Clock().GetCurrentProcessId(), GetCurrentProcessId());
}

TEST(CallTable, AnOverrideReplacesEntriesUntilItEnds) {
  {
    ScopedCallOverride<ClockTable> clock;
    clock.Table().GetTickCount = &Seven;
    EXPECT_EQ(Clock().GetTickCount(), 7u);
    EXPECT_EQ(Clock().GetCurrentProcessId, &::GetCurrentProcessId); // not replaced: real
  }
  EXPECT_EQ(Clock().GetTickCount, &::GetTickCount);
}

TEST(CallTable, AnInnerOverrideLeavesTheOuterOnesEntries) {
  {
    ScopedCallOverride<ClockTable> outer;
    outer.Table().GetTickCount = &Seven;
    {
      ScopedCallOverride<ClockTable> inner;
      EXPECT_EQ(Clock().GetTickCount(), 7u); // it starts from the entries in use
      inner.Table().GetTickCount = &Eight;
      // Replaced in the inner table only, so once the inner override ends GetCurrentProcessId is
      // the real entry again.
      inner.Table().GetCurrentProcessId = &Eight;
      EXPECT_EQ(Clock().GetTickCount(), 8u);
    }
    EXPECT_EQ(Clock().GetTickCount(), 7u);
    EXPECT_EQ(Clock().GetCurrentProcessId, &::GetCurrentProcessId);
  }
  EXPECT_EQ(Clock().GetTickCount, &::GetTickCount);
}
