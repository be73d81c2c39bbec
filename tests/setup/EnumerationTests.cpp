// The Setup API's enumerations by index: the check after each call, and the walk over the
// indexes, with the device enumeration of a set scripted to end in each way it can.
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiEnumeration.h"

#include "tests/support/SetupApiOverride.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::SetupApiOverride;
using TestSupport::ThrownCode;

namespace {

constexpr long NoThrow = 0;
constexpr DWORD NoError = ERROR_SUCCESS;

// SetupDiEnumDeviceInfo fills devices 0 to itemCount - 1 (DevInst 100 + index), then fails with
// endError; it notes every index asked for.
DWORD itemCount;
DWORD endError;
std::vector<DWORD> asked;

BOOL WINAPI ScriptedEnumDeviceInfo(HDEVINFO, DWORD index, PSP_DEVINFO_DATA data) {
  asked.push_back(index);
  if (index < itemCount) {
    data->DevInst = 100 + index;
    return TRUE;
  }
  SetLastError(endError);
  return FALSE;
}

// SetupDiDestroyDeviceInfoList for real, counted.
int destroys;
BOOL WINAPI CountedDestroyDeviceInfoList(HDEVINFO set) {
  ++destroys;
  return SetupDiDestroyDeviceInfoList(set);
}

class ScriptedDeviceList : public ::testing::Test {
protected:
  ScriptedDeviceList() {
    api.Table().SetupDiEnumDeviceInfo = &ScriptedEnumDeviceInfo;
    api.Table().SetupDiDestroyDeviceInfoList = &CountedDestroyDeviceInfoList;
    asked.clear();
    destroys = 0;
  }

  static NRefPtr<NDiDevices> EmptySet() { return new NDiDevices(nullptr, nullptr); }

  SetupApiOverride api;
};

} // namespace

TEST(EnumerationStep, EndsAtNoMoreItemsAndThrowsOrEndsOnAnyOtherFailure) {
  const struct {
    BOOL answer;
    DWORD error;
    OtherFailures others;
    bool filled;
    long thrown;
  } cases[] = {
      {TRUE, NoError, OtherFailures::Throw, true, NoThrow},
      {FALSE, ERROR_NO_MORE_ITEMS, OtherFailures::Throw, false, NoThrow},
      {FALSE, ERROR_NO_MORE_ITEMS, OtherFailures::End, false, NoThrow},
      {FALSE, ERROR_INVALID_DATA, OtherFailures::Throw, false, static_cast<long>(0x8007000D)},
      {FALSE, ERROR_INVALID_DATA, OtherFailures::End, false, NoThrow},
      {FALSE, 0xE000020B, OtherFailures::Throw, false, static_cast<long>(0x800F020B)},
      // A failure that sets no error is no end: E_FAIL, never an older error of the thread.
      {FALSE, NoError, OtherFailures::Throw, false, static_cast<long>(E_FAIL)},
  };
  for (const auto& c : cases) {
    bool filled = !c.filled;
    DWORD errorSeen = 0xDEAD;
    SetLastError(ERROR_ACCESS_DENIED); // stale: the step clears it before the call
    const long thrown = ThrownCode([&] {
      filled = EnumerationStep(
          [&] {
            errorSeen = GetLastError();
            if (c.error != NoError)
              SetLastError(c.error);
            return c.answer;
          },
          c.others);
    });
    EXPECT_EQ(errorSeen, NoError) << c.error;
    EXPECT_EQ(thrown, c.thrown) << c.error;
    if (!thrown) {
      EXPECT_EQ(filled, c.filled) << c.error;
    }
  }
}

TEST(NDiEnumeration, FetchesEachItemOnceInIndexOrderUpToTheFirstEmptyOne) {
  for (DWORD count : {0u, 1u, 3u}) {
    std::vector<DWORD> fetched;
    const NDiEnumeration<bool> items([&](DWORD index) {
      fetched.push_back(index);
      return index < count;
    });
    std::vector<DWORD> indexes;
    for (auto at = items.begin(); at != items.end(); ++at) {
      EXPECT_TRUE(*at);
      indexes.push_back(at.Index());
    }
    std::vector<DWORD> expected;
    for (DWORD index = 0; index < count; ++index)
      expected.push_back(index);
    EXPECT_EQ(indexes, expected) << count;
    expected.push_back(count); // the empty one that ends it
    EXPECT_EQ(fetched, expected) << count;
    EXPECT_EQ(items.Count(), count);
  }
}

TEST_F(ScriptedDeviceList, EveryDeviceInOrderUntilTheEnd) {
  itemCount = 3;
  endError = ERROR_NO_MORE_ITEMS;
  NRefPtr<NDiDevices> set = EmptySet();
  std::vector<DWORD> nodes;
  for (const NRefPtr<NDiDevice>& device : set->Devices())
    nodes.push_back(device->Data()->DevInst);
  EXPECT_EQ(nodes, (std::vector<DWORD>{100, 101, 102}));
  EXPECT_EQ(asked, (std::vector<DWORD>{0, 1, 2, 3}));
  EXPECT_EQ(set->Count(), 3u);
  SP_DEVINFO_DATA wanted{};
  wanted.DevInst = 102;
  EXPECT_EQ(set->IndexOf(wanted), 2u);
  wanted.DevInst = 7;
  EXPECT_EQ(set->IndexOf(wanted), NDiDevices::NotFound);
}

// Each walk keeps its own rule for a failure other than the end: the device walks and the count
// throw it; the search by device node takes it for the end.
TEST_F(ScriptedDeviceList, AFailureBeforeTheEndIsThrownOrEndsTheSearch) {
  itemCount = 2;
  endError = ERROR_INVALID_DATA;
  NRefPtr<NDiDevices> set = EmptySet();
  std::vector<DWORD> nodes;
  EXPECT_EQ(ThrownCode([&] {
              for (const NRefPtr<NDiDevice>& device : set->Devices())
                nodes.push_back(device->Data()->DevInst);
            }),
            static_cast<long>(0x8007000D));
  EXPECT_EQ(nodes, (std::vector<DWORD>{100, 101}));
  EXPECT_EQ(ThrownCode([&] { set->Count(); }), static_cast<long>(0x8007000D));
  EXPECT_EQ(ThrownCode([&] { set->IndexOf(L"ROOT\\NONE\\0000"); }), static_cast<long>(0x8007000D));
  SP_DEVINFO_DATA wanted{};
  wanted.DevInst = 7;
  EXPECT_EQ(set->IndexOf(wanted), NDiDevices::NotFound);
}

TEST_F(ScriptedDeviceList, TheRangeKeepsItsSetAlive) {
  itemCount = 1;
  endError = ERROR_NO_MORE_ITEMS;
  {
    const NDiEnumeration<NRefPtr<NDiDevice>> devices = EmptySet()->Devices();
    EXPECT_EQ(destroys, 0);
    EXPECT_EQ(devices.Count(), 1u);
  }
  EXPECT_EQ(destroys, 1);
}
