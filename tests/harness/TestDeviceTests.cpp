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

namespace {

// The instance ids of the class's devices under ROOT\<rootName>.
std::vector<std::wstring> DevicesOf(const wchar_t* rootName) {
  std::vector<std::wstring> ids;
  const HDEVINFO set = SetupDiGetClassDevsW(&BatteryClass, nullptr, nullptr, 0);
  if (set == INVALID_HANDLE_VALUE)
    return ids;
  const std::wstring prefix = std::wstring(L"ROOT\\") + rootName + L"\\";
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    wchar_t id[MAX_DEVICE_ID_LEN + 1] = L"";
    if (SetupDiGetDeviceInstanceIdW(set, &device, id, MAX_DEVICE_ID_LEN + 1, nullptr) &&
        _wcsnicmp(id, prefix.c_str(), prefix.size()) == 0)
      ids.push_back(id);
  }
  SetupDiDestroyDeviceInfoList(set);
  return ids;
}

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
