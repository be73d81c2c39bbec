// Display layouts that Wine cannot show, behind a scripted display-call table.
#include "RecordingDeviceManager.h"

#include "native/core/CallTable.h"
#include "native/facts/Display.h"
#include "provider/DataProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One scripted adapter. Its name and state flags feed the device enumeration, and its two modes
// answer the current and registry settings queries.
struct FakeAdapter {
  std::wstring name;
  DWORD flags;
  DEVMODEW current; // dmSize 0: reading the current settings fails
  DEVMODEW stored;  // dmSize 0: reading the registry settings fails too
};

// The fields the display settings give, as the system marks them in dmFields.
constexpr DWORD EveryField = DM_PELSWIDTH | DM_PELSHEIGHT | DM_POSITION | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;

// Builds a mode whose read succeeds. A fields mask narrower than EveryField lets a test show that
// values filled in but left unmarked are ignored.
DEVMODEW Mode(DWORD width, DWORD height, LONG x, LONG y, DWORD bits, DWORD hertz, DWORD fields = EveryField) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = fields;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmPosition.x = x;
  mode.dmPosition.y = y;
  mode.dmBitsPerPel = bits;
  mode.dmDisplayFrequency = hertz;
  return mode;
}

// These are globals rather than fixture members because the fakes are plain function pointers with
// no context. SetUp clears both before each test.
std::vector<FakeAdapter> adapters;
std::vector<std::wstring> settingsAsked;

// An index past the last adapter ends the enumeration. A device name, nonzero flags or any other
// cb also fail, so a call made differently enumerates nothing.
BOOL WINAPI FakeEnumDisplayDevices(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW record, DWORD flags) {
  if (device || flags || record->cb != 840 || index >= adapters.size())
    return FALSE;
  wcscpy(record->DeviceName, adapters[index].name.c_str());
  record->StateFlags = adapters[index].flags;
  return TRUE;
}

BOOL WINAPI FakeEnumDisplaySettingsEx(LPCWSTR device, DWORD mode, DEVMODEW* settings, DWORD) {
  // Every request is traced before any check, so failed reads show too, e.g. "a:current" then
  // "a:registry".
  settingsAsked.push_back(std::wstring(device) +
                          (mode == ENUM_CURRENT_SETTINGS ? L":current" : L":registry"));
  if (settings->dmSize != 220)
    return FALSE;
  for (const FakeAdapter& adapter : adapters) {
    if (adapter.name != device)
      continue;
    const DEVMODEW& source = mode == ENUM_CURRENT_SETTINGS ? adapter.current : adapter.stored;
    // A mode with dmSize 0, such as Fails, makes that adapter's read fail. An unknown device name
    // falls through to failure after the loop.
    if (!source.dmSize)
      return FALSE;
    *settings = source;
    return TRUE;
  }
  return FALSE;
}

class FakeDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    // Routes the provider's display calls to the fakes through the override's table.
    display.Table().EnumDisplayDevicesW = FakeEnumDisplayDevices;
    display.Table().EnumDisplaySettingsExW = FakeEnumDisplaySettingsEx;
    adapters.clear();
    settingsAsked.clear();
  }

  // Each monitor's six numbers, then the mask of its readings.
  std::vector<std::vector<uint32_t>> Collect() {
    // Uses a fresh manager and provider per call. Left and Top are cast to unsigned, so a negative
    // edge compares as its two's complement, e.g. -1024 becomes 0xFFFFFC00.
    RecordingDeviceManager manager;
    DataProvider provider(&manager);
    MonitorCollection monitors;
    provider.CollectMonitorsInfo(monitors);
    std::vector<std::vector<uint32_t>> values;
    for (int i = 0; i < monitors.GetCount(); ++i) {
      const Monitor* m = monitors.GetAt(i);
      values.push_back({m->Width(), m->Height(), static_cast<uint32_t>(m->Left()),
                        static_cast<uint32_t>(m->Top()), m->BitsPerPixel(), m->RefreshRate(), m->Readings()});
    }
    return values;
  }

  Tavrin::Native::DisplayOverride display;
};

constexpr DWORD Attached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
constexpr DWORD Primary = DISPLAY_DEVICE_PRIMARY_DEVICE;
constexpr DWORD Mirroring = DISPLAY_DEVICE_MIRRORING_DRIVER;
// An all-zero mode whose dmSize of 0 makes every read of it fail.
const DEVMODEW Fails{};
constexpr uint32_t All = Monitor::EveryReading;

} // namespace

TEST_F(FakeDisplay, MonitorLeftOfThePrimaryKeepsItsNegativeEdge) {
  adapters = {{L"\\\\.\\DISPLAY1", Attached | Primary, Mode(1280, 1024, 0, 0, 32, 60), Fails},
              {L"\\\\.\\DISPLAY2", Attached, Mode(1024, 768, -1024, -10, 16, 75), Fails}};
  EXPECT_EQ(Collect(),
            (std::vector<std::vector<uint32_t>>{{1280, 1024, 0, 0, 32, 60, All},
                                                {1024, 768, 0xFFFFFC00u, 0xFFFFFFF6u, 16, 75, All}}));
}

// Only the attached output without the mirroring flag is listed.
TEST_F(FakeDisplay, MirroringAndDetachedOutputsAddNothing) {
  adapters = {{L"mirror", Mirroring | Attached | Primary, Mode(800, 600, 0, 0, 32, 60), Fails},
              {L"detached", 0, Mode(640, 480, 0, 0, 8, 60), Fails},
              {L"real", Attached, Mode(1920, 1080, 0, 0, 32, 144), Fails}};
  EXPECT_EQ(Collect(), (std::vector<std::vector<uint32_t>>{{1920, 1080, 0, 0, 32, 144, All}}));
  // The mirroring driver's settings are never read; the detached output's are.
  EXPECT_EQ(settingsAsked, (std::vector<std::wstring>{L"detached:current", L"real:current"}));
}

// Each failing current read is followed by a registry read of the same adapter, in adapter order.
TEST_F(FakeDisplay, FailingCurrentSettingsFallBackToTheRegistry) {
  adapters = {{L"a", Attached, Fails, Mode(1600, 900, 0, 0, 24, 50)}, {L"b", Attached, Fails, Fails}};
  // An output whose settings cannot be read at all is still listed, without a single reading.
  EXPECT_EQ(Collect(),
            (std::vector<std::vector<uint32_t>>{{1600, 900, 0, 0, 24, 50, All}, {0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(settingsAsked,
            (std::vector<std::wstring>{L"a:current", L"a:registry", L"b:current", L"b:registry"}));
}

// The partial mode fills in position -5, 7 and rate 60 but does not mark them, so they come back
// as 0 and only three reading bits are set.
TEST_F(FakeDisplay, OnlyTheFieldsTheSystemMarksAreReadings) {
  // A call that succeeds without marking a field leaves that field unread; the marker-like width
  // 0xFFFFFFFF that the system does give is a reading like any other.
  adapters = {{L"partial", Attached,
               Mode(1280, 720, -5, 7, 32, 60, DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL), Fails},
              {L"odd", Attached, Mode(0xFFFFFFFF, 0, 0, 0, 0, 1), Fails},
              {L"unmarked", Attached, Mode(640, 480, 0, 0, 8, 60, 0), Fails}};
  EXPECT_EQ(Collect(), (std::vector<std::vector<uint32_t>>{
                           {1280, 720, 0, 0, 32, 0,
                            Monitor::WidthRead | Monitor::HeightRead | Monitor::BitsPerPixelRead},
                           {0xFFFFFFFF, 0, 0, 0, 0, 1, All},
                           {0, 0, 0, 0, 0, 0, 0}}));
}

// With no adapters, the live Monitor count is unchanged, so no monitor is left allocated.
TEST_F(FakeDisplay, NoAdapterAddsNothing) {
  const long live = Monitor::LiveObjects();
  EXPECT_TRUE(Collect().empty());
  EXPECT_EQ(Monitor::LiveObjects(), live);
}
