// The test device fixture's removal of the devices an earlier program left behind.
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

#include <string>

using TestSupport::BatteryClass;
using TestSupport::ProgramBeside;
using TestSupport::RemoveTestDevices;
using TestSupport::TestDevice;
using TestSupport::TestDeviceIds;

namespace {

// The instance ids of the battery class's devices under ROOT\<rootName>.
std::vector<std::wstring> DevicesOf(const wchar_t* rootName) { return TestDeviceIds(BatteryClass, rootName); }

// A device registered by another program that ends without removing it; its instance id.
std::wstring LeaveDevice(const wchar_t* rootName) {
  const TestSupport::ProgramRun run =
      TestSupport::RunProgram(ProgramBeside(L"HarnessChild.exe"), {L"leave", rootName});
  EXPECT_EQ(run.exitCode, 0u);
  return run.Text();
}

} // namespace

TEST(RemoveTestDevices, RemovesEveryDeviceOfTheRootNameAndNoOther) {
  const std::wstring left1 = LeaveDevice(L"TAVRINLEFT");
  const std::wstring left2 = LeaveDevice(L"TAVRINLEFT");
  TestDevice other(BatteryClass, L"TAVRINOTHER", L"TAVRIN\\OTHER");
  ASSERT_EQ(DevicesOf(L"TAVRINLEFT"), (std::vector<std::wstring>{left1, left2}));

  EXPECT_TRUE(RemoveTestDevices(BatteryClass, L"TAVRINLEFT"));
  EXPECT_EQ(DevicesOf(L"TAVRINLEFT"), std::vector<std::wstring>());
  EXPECT_EQ(DevicesOf(L"TAVRINOTHER"), std::vector<std::wstring>{other.InstanceId()});
  EXPECT_TRUE(RemoveTestDevices(BatteryClass, L"TAVRINLEFT")); // nothing left to remove
}

TEST(TestDevice, TheFirstOfItsKindRemovesLeftoversTheLaterOnesKeepTheLiveDevices) {
  const std::wstring left = LeaveDevice(L"TAVRINFIRST");
  ASSERT_EQ(DevicesOf(L"TAVRINFIRST"), std::vector<std::wstring>{left});
  {
    TestDevice first(BatteryClass, L"TAVRINFIRST", L"TAVRIN\\FIRST");
    EXPECT_EQ(DevicesOf(L"TAVRINFIRST"), std::vector<std::wstring>{first.InstanceId()}); // the leftover went
    TestDevice second(BatteryClass, L"TAVRINFIRST", L"TAVRIN\\FIRST");
    EXPECT_EQ(DevicesOf(L"TAVRINFIRST"),
              (std::vector<std::wstring>{first.InstanceId(), second.InstanceId()}));
  }
  EXPECT_EQ(DevicesOf(L"TAVRINFIRST"), std::vector<std::wstring>());
}
