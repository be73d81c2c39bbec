// The monitors of Wine's own display, through the DLL.
#include "RecordingDeviceManager.h"

#include "provider/DataProvider.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(CollectMonitorsInfo, RealDisplayAppendsItsOutput) {
  RecordingDeviceManager manager;
  DataProvider provider(&manager);
  DEVMODEW current{};
  current.dmSize = sizeof(current);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));

  MonitorCollection monitors;
  provider.CollectMonitorsInfo(monitors);
  ASSERT_EQ(monitors.GetCount(), 1); // Wine shows one output attached to the desktop
  const Monitor* monitor = monitors.GetAt(0);
  EXPECT_EQ(monitor->Width(), current.dmPelsWidth);
  EXPECT_EQ(monitor->Height(), current.dmPelsHeight);
  EXPECT_EQ(monitor->Width(), static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(monitor->Left(), 0);
  EXPECT_EQ(monitor->Top(), 0);
  EXPECT_EQ(monitor->BitsPerPixel(), current.dmBitsPerPel);
  EXPECT_EQ(monitor->RefreshRate(), current.dmDisplayFrequency);
  EXPECT_EQ(monitor->Readings(), Monitor::EveryReading); // the system marks every field as set

  provider.CollectMonitorsInfo(monitors); // appends again
  EXPECT_EQ(monitors.GetCount(), 2);
}
