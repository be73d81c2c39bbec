// The desktop's display outputs and their monitors' interface paths: Wine's one output for real,
// and scripted displays (DisplayApiOverride) for what Wine cannot show: several outputs, a
// mirroring driver, an output off the desktop, an adapter with an inactive monitor, settings that
// cannot be read, and lists that never end.
#include "native/facts/DisplayOutputFacts.h"

#include "native/facts/DisplayApi.h"
#include "native/facts/MonitorDeviceFacts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;

namespace {

// GUID_DEVINTERFACE_MONITOR, as the paths spell it.
const wchar_t MonitorInterfaceClass[] = L"{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && _wcsicmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

} // namespace

// Wine (measured): one adapter \\.\DISPLAY1 on the desktop, whose active monitor's path is
// \\?\DISPLAY#Default_Monitor#0000&0000#{e6f07b5f-...}: the interface of Wine's own monitor
// device DISPLAY\DEFAULT_MONITOR\0000&0000, letters aside.
TEST(DisplayOutputFacts, WinesOutputShowsWinesMonitorDevice) {
  const std::vector<DisplayOutputFacts> outputs = ReadDisplayOutputs();
  ASSERT_EQ(outputs.size(), 1u);
  const DisplayOutputFacts& output = outputs[0];
  EXPECT_EQ(output.adapterName, L"\\\\.\\DISPLAY1");
  DEVMODEW settings{};
  settings.dmSize = sizeof settings;
  ASSERT_TRUE(EnumDisplaySettingsW(L"\\\\.\\DISPLAY1", ENUM_CURRENT_SETTINGS, &settings));
  EXPECT_EQ(output.left, 0);
  EXPECT_EQ(output.top, 0);
  EXPECT_EQ(output.width, settings.dmPelsWidth);
  EXPECT_EQ(output.height, settings.dmPelsHeight);

  ASSERT_TRUE(output.monitorInterface);
  EXPECT_EQ(output.monitorInterface->rfind(L"\\\\?\\DISPLAY#", 0), 0u) << *output.monitorInterface;
  EXPECT_TRUE(EndsWith(*output.monitorInterface, std::wstring(L"#") + MonitorInterfaceClass))
      << *output.monitorInterface;
  const std::optional<std::wstring> id = InstanceIdOfInterfacePath(*output.monitorInterface);
  ASSERT_TRUE(id);
  int listed = 0;
  for (const MonitorDeviceFacts& device : ReadMonitorDevices(std::function<void()>()))
    listed += _wcsicmp(device.instanceId.c_str(), id->c_str()) == 0;
  EXPECT_EQ(listed, 1) << *id;
}

namespace {

// An output's settings as a scripted display answers them.
struct Settings {
  DWORD fields;
  long left, top;
  DWORD width, height;
};

struct ScriptedMonitor {
  DWORD flags;
  std::wstring interfacePath;
};

struct ScriptedAdapter {
  std::wstring name;
  DWORD flags;
  std::vector<ScriptedMonitor> monitors;
  std::optional<Settings> current, registry;
};

constexpr DWORD OnDesktop = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
constexpr DWORD ActiveMonitor = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
constexpr DWORD EveryField = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;

// Copies the text into a fixed field, without a terminator when it fills the field.
template <std::size_t Size> void Fill(wchar_t (&field)[Size], const std::wstring& text) {
  std::wmemset(field, L'\0', Size);
  std::wmemcpy(field, text.c_str(), text.size() < Size ? text.size() : Size);
}

struct Display {
  static inline std::vector<ScriptedAdapter> adapters;
  static inline bool endless = false;          // every list goes on for ever
  static inline bool askedWithoutName = false; // a monitor was listed without its interface name

  static const ScriptedAdapter* Adapter(const wchar_t* name) {
    for (const ScriptedAdapter& adapter : adapters)
      if (name && std::wcsncmp(adapter.name.c_str(), name, 32) == 0)
        return &adapter;
    return nullptr;
  }

  static BOOL WINAPI EnumDevices(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW record, DWORD flags) {
    if (record->cb != sizeof(DISPLAY_DEVICEW))
      return FALSE;
    if (endless) {
      Fill(record->DeviceName, device ? L"\\\\.\\DISPLAY1\\Monitor0" : L"\\\\.\\DISPLAY1");
      record->StateFlags = device ? DISPLAY_DEVICE_ATTACHED : OnDesktop;
      return TRUE;
    }
    if (!device) {
      if (index >= adapters.size())
        return FALSE;
      Fill(record->DeviceName, adapters[index].name);
      record->StateFlags = adapters[index].flags;
      return TRUE;
    }
    const ScriptedAdapter* adapter = Adapter(device);
    if (!adapter || index >= adapter->monitors.size())
      return FALSE;
    if ((flags & EDD_GET_DEVICE_INTERFACE_NAME) == 0)
      askedWithoutName = true;
    Fill(record->DeviceName, adapter->name + L"\\Monitor" + std::to_wstring(index));
    record->StateFlags = adapter->monitors[index].flags;
    Fill(record->DeviceID, adapter->monitors[index].interfacePath);
    return TRUE;
  }

  static BOOL WINAPI EnumSettings(LPCWSTR device, DWORD mode, DEVMODEW* settings, DWORD) {
    const ScriptedAdapter* adapter = Adapter(device);
    if (!adapter || settings->dmSize != sizeof(DEVMODEW))
      return FALSE;
    const std::optional<Settings>& answer =
        mode == ENUM_CURRENT_SETTINGS ? adapter->current : adapter->registry;
    if (!answer)
      return FALSE;
    settings->dmFields = answer->fields;
    settings->dmPosition.x = answer->left;
    settings->dmPosition.y = answer->top;
    settings->dmPelsWidth = answer->width;
    settings->dmPelsHeight = answer->height;
    return TRUE;
  }
};

class ScriptedDisplay : public DisplayApiOverride {
public:
  explicit ScriptedDisplay(std::vector<ScriptedAdapter> adapters) {
    Display::adapters = std::move(adapters);
    Display::endless = false;
    Display::askedWithoutName = false;
    Table().EnumDisplayDevicesW = &Display::EnumDevices;
    Table().EnumDisplaySettingsExW = &Display::EnumSettings;
  }
};

const std::wstring DellPath =
    L"\\\\?\\DISPLAY#DEL4093#5&2b0e5c3&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::wstring SamsungPath =
    L"\\\\?\\DISPLAY#SAM0E0F#5&2b0e5c3&0&UID4353#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

} // namespace

// Only outputs on the desktop count, mirroring drivers never, each with the settings it runs with
// (else those of the registry) and the path of its first active monitor.
TEST(DisplayOutputFacts, TheOutputsOnTheDesktopWithTheirActiveMonitors) {
  const std::wstring longName(32, L'N'); // fills the field: no terminator
  const std::wstring longPath = L"\\\\?\\" + std::wstring(124, L'p');
  ScriptedDisplay display({
      {L"\\\\.\\DISPLAY1",
       OnDesktop | DISPLAY_DEVICE_PRIMARY_DEVICE,
       {{ActiveMonitor, DellPath}},
       Settings{EveryField, 0, 0, 1920, 1080},
       std::nullopt},
      {L"\\\\.\\DISPLAYV1",
       OnDesktop | DISPLAY_DEVICE_MIRRORING_DRIVER,
       {{ActiveMonitor, DellPath}},
       Settings{EveryField, 0, 0, 1920, 1080},
       std::nullopt},
      {L"\\\\.\\DISPLAY2",
       0,
       {{ActiveMonitor, SamsungPath}},
       Settings{EveryField, 1920, 0, 800, 600},
       std::nullopt},
      {L"\\\\.\\DISPLAY3",
       OnDesktop,
       {{DISPLAY_DEVICE_ATTACHED, DellPath}, {ActiveMonitor, SamsungPath}},
       std::nullopt,
       Settings{EveryField, -1280, -24, 1280, 1024}},
      {L"\\\\.\\DISPLAY4",
       OnDesktop,
       {{DISPLAY_DEVICE_ATTACHED, SamsungPath}},
       Settings{DM_PELSWIDTH | DM_PELSHEIGHT, 7, 7, 1024, 768},
       std::nullopt},
      {L"\\\\.\\DISPLAY5", OnDesktop, {}, std::nullopt, std::nullopt},
      {L"\\\\.\\DISPLAY6",
       OnDesktop,
       {{ActiveMonitor, L""}},
       Settings{DM_POSITION, 3000, 0, 9, 9},
       std::nullopt},
      {longName, OnDesktop, {{ActiveMonitor, longPath + L"overflow"}}, std::nullopt, std::nullopt},
  });
  const std::vector<DisplayOutputFacts> outputs = ReadDisplayOutputs();
  EXPECT_FALSE(Display::askedWithoutName);
  ASSERT_EQ(outputs.size(), 6u);

  const auto expect = [&outputs](std::size_t i, const std::wstring& name, std::optional<long> left,
                                 std::optional<long> top, std::optional<unsigned long> width,
                                 std::optional<unsigned long> height, std::optional<std::wstring> path) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outputs[i].adapterName, name);
    EXPECT_EQ(outputs[i].left, left);
    EXPECT_EQ(outputs[i].top, top);
    EXPECT_EQ(outputs[i].width, width);
    EXPECT_EQ(outputs[i].height, height);
    EXPECT_EQ(outputs[i].monitorInterface, path);
  };
  expect(0, L"\\\\.\\DISPLAY1", 0, 0, 1920, 1080, DellPath);
  expect(1, L"\\\\.\\DISPLAY3", -1280, -24, 1280, 1024, SamsungPath); // the active one, registry settings
  expect(2, L"\\\\.\\DISPLAY4", std::nullopt, std::nullopt, 1024, 768, std::nullopt); // no active monitor
  expect(3, L"\\\\.\\DISPLAY5", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  expect(4, L"\\\\.\\DISPLAY6", 3000, 0, std::nullopt, std::nullopt, std::nullopt); // an empty path
  expect(5, longName, std::nullopt, std::nullopt, std::nullopt, std::nullopt, longPath);
}

// A display whose lists never end is read to a bound, not for ever.
TEST(DisplayOutputFacts, ListsThatNeverEndStopAtABound) {
  ScriptedDisplay display({});
  Display::endless = true;
  const std::vector<DisplayOutputFacts> outputs = ReadDisplayOutputs();
  EXPECT_EQ(outputs.size(), 256u);
  EXPECT_EQ(outputs.front().monitorInterface, std::nullopt); // no monitor of them was active
  ScriptedDisplay none({});
  EXPECT_TRUE(ReadDisplayOutputs().empty());
}

TEST(DisplayOutputFacts, TheInstanceIdInAnInterfacePath) {
  const struct {
    const wchar_t* path;
    std::optional<std::wstring> id;
  } cases[] = {
      {L"\\\\?\\DISPLAY#DEL4093#5&2b0e5c3&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}",
       L"DISPLAY\\DEL4093\\5&2b0e5c3&0&UID4352"},
      {L"\\\\?\\DISPLAY#Default_Monitor#0000&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}",
       L"DISPLAY\\Default_Monitor\\0000&0000"},
      // A reference string after the class; braces inside the id.
      {L"\\\\?\\ROOT#TAVRIN#0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}\\ref#{x}", L"ROOT\\TAVRIN\\0000"},
      {L"\\\\?\\SWD#MMDEVAPI#{0.0.0.00000000}.{b0b0b0b0-0000-0000-0000-000000000000}#{e6327cad-dcec-4949-"
       L"ae8a-"
       L"991e976a79d2}",
       L"SWD\\MMDEVAPI\\{0.0.0.00000000}.{b0b0b0b0-0000-0000-0000-000000000000}"},
      // Not an interface path: the id EnumDisplayDevicesW gives without the flag, and broken paths.
      {L"MONITOR\\Default_Monitor\\{4D36E96E-E325-11CE-BFC1-08002BE10318}\\0000", std::nullopt},
      {L"", std::nullopt},
      {L"\\\\?\\", std::nullopt},
      {L"\\\\?\\#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt},
      {L"\\\\?\\DISPLAY#DEL4093#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt}, // two parts
      {L"\\\\?\\DISPLAY##0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt},   // an empty part
      {L"\\\\?\\#DEL4093#0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt},
      {L"\\\\?\\DISPLAY#DEL4093#0000##{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt},
      {L"\\\\?\\DISPLAY#DEL4093#0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7", std::nullopt}, // unclosed
      {L"\\\\?\\DISPLAY#DEL4093#0000#{e6f07b5f}", std::nullopt}, // too short a class
      {L"\\\\?\\DISPLAY#DEL4093#0000", std::nullopt},
      {L"\\\\.\\DISPLAY#DEL4093#0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InstanceIdOfInterfacePath(c.path), c.id) << c.path;
}
