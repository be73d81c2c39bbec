/*
 * Checks the host's device manager against a battery registered for the test. Its list holds the
 * battery by instance id, keeps the same objects between calls, and drops the battery after Remove
 * and Refresh. It keeps the computer kind it was last handed. Each device's description is its
 * whole friendly name or, without one, its device description.
 */
#include "host/inventory/HostDeviceManager.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(HostDeviceManager, ListsThePresentDevicesWithTheirIds) {
  TestSupport::TestBattery battery;
  HostDeviceManager manager;
  const std::list<DeviceInfo*> devices = manager.GetConnectedDevices();
  EXPECT_EQ(manager.GetDeviceCount(), devices.size());
  const auto found = std::find_if(devices.begin(), devices.end(), [&](const DeviceInfo* device) {
    return device->InstanceId().Str() == battery.InstanceId();
  });
  ASSERT_NE(found, devices.end()) << "the battery registered for this test is missing";
  // Comparing two lists of pointers compares the pointer values one by one, so equality means the
  // very same DeviceInfo objects in the same order.
  EXPECT_EQ(manager.GetConnectedDevices(), devices); // the same objects until a refresh

  battery.Remove();
  // The list is rebuilt only by Refresh; without this call the manager would still hand out the
  // objects it listed while the battery was present.
  manager.Refresh();
  const std::list<DeviceInfo*> after = manager.GetConnectedDevices();
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const DeviceInfo* device) {
    return device->InstanceId().Str() == battery.InstanceId();
  }));
}

TEST(HostDeviceManager, KeepsTheComputerKind) {
  HostDeviceManager manager;
  // A new manager has no computer kind until one is set.
  EXPECT_EQ(manager.PCType(), nullptr);
  manager.SetPCType(new PCTypeInfo(L"Laptop"));
  ASSERT_NE(manager.PCType(), nullptr);
  EXPECT_EQ(manager.PCType()->Kind(), L"Laptop");
  manager.SetPCType(new PCTypeInfo(L"Desktop")); // the first one is freed
  EXPECT_EQ(manager.PCType()->Kind(), L"Desktop");
}

TEST(HostDeviceManager, DescribesADeviceByItsWholeFriendlyNameOrElseItsDescription) {
  TestSupport::TestBattery battery;
  // A 600-character name shows that the friendly name is read whole, not cut to some fixed length.
  const std::wstring longName(600, L'n'); // longer than any fixed buffer would hold
  ASSERT_TRUE(battery.Device().SetPropertyString(SPDRP_DEVICEDESC, L"Battery description"));

  const struct {
    const wchar_t* friendlyName; // null: none
    std::wstring description;
  } cases[] = {{nullptr, L"Battery description"}, {longName.c_str(), longName}};
  // The case without a friendly name must run first: the name written in the second case stays on
  // the device and would hide the description.
  for (const auto& c : cases) {
    if (c.friendlyName) {
      ASSERT_TRUE(battery.Device().SetPropertyString(SPDRP_FRIENDLYNAME, c.friendlyName));
    }
    // A new manager for each case, so that its list is read after this case's property was
    // written.
    HostDeviceManager manager;
    const std::list<DeviceInfo*> devices = manager.GetConnectedDevices();
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const DeviceInfo* device) {
      return device->InstanceId().Str() == battery.InstanceId();
    });
    ASSERT_NE(found, devices.end());
    EXPECT_EQ((*found)->Description().Str(), c.description);
  }
}
