// The pairing of the provider's monitors with the display outputs read beside them, and of each
// output's monitor interface path with the listed monitor devices.
#include "host/inventory/MonitorInstanceIds.h"
#include "model/Monitor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Tavrin::Native::DisplayOutputFacts;
using Tavrin::Native::MonitorDeviceFacts;

namespace {

using Ids = std::vector<std::optional<std::wstring>>;

const wchar_t DellPath[] =
    L"\\\\?\\DISPLAY#DEL4093#5&2b0e5c3&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const wchar_t DellId[] = L"DISPLAY\\DEL4093\\5&2B0E5C3&0&UID4352"; // as the device list spells it
const wchar_t SamsungPath[] =
    L"\\\\?\\DISPLAY#SAM0E0F#5&2b0e5c3&0&UID4353#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const wchar_t SamsungId[] = L"DISPLAY\\SAM0E0F\\5&2b0e5c3&0&UID4353";

DisplayOutputFacts Output(long left, long top, unsigned long width, unsigned long height,
                          std::optional<std::wstring> path) {
  DisplayOutputFacts output;
  output.left = left;
  output.top = top;
  output.width = width;
  output.height = height;
  output.monitorInterface = std::move(path);
  return output;
}

std::vector<MonitorDeviceFacts> Listed(const std::vector<std::wstring>& ids) {
  std::vector<MonitorDeviceFacts> devices;
  for (const std::wstring& id : ids) {
    devices.emplace_back();
    devices.back().instanceId = id;
  }
  return devices;
}

// The desktop of the tests: a 1920 x 1080 output and one of 1280 x 1024 left of it.
class MonitorInstanceIdsTest : public ::testing::Test {
protected:
  void SetUp() override {
    monitors.Add(new Monitor(1920, 1080, 0, 0, 32, 60));
    monitors.Add(new Monitor(1280, 1024, static_cast<uint32_t>(-1280), 0, 32, 60));
  }
  std::vector<DisplayOutputFacts> Outputs() const {
    return {Output(0, 0, 1920, 1080, DellPath), Output(-1280, 0, 1280, 1024, SamsungPath)};
  }

  MonitorCollection monitors;
  std::vector<MonitorDeviceFacts> devices =
      Listed({L"DISPLAY\\DEFAULT_MONITOR\\0000&0000", SamsungId, DellId});
};

} // namespace

TEST_F(MonitorInstanceIdsTest, EachOutputNamesTheListedDeviceOfItsMonitor) {
  EXPECT_EQ(MonitorInstanceIds(monitors, Outputs(), devices),
            (Ids{std::wstring(DellId), std::wstring(SamsungId)}));
}

// Outputs that are not the provider's (another number of them, or other numbers) pair nothing.
TEST_F(MonitorInstanceIdsTest, OutputsThatDifferFromTheMonitorsPairNothing) {
  const Ids none(2);
  std::vector<DisplayOutputFacts> outputs = Outputs();
  outputs.pop_back();
  EXPECT_EQ(MonitorInstanceIds(monitors, outputs, devices), none);
  outputs = Outputs();
  outputs.push_back(Output(1920, 0, 800, 600, DellPath));
  EXPECT_EQ(MonitorInstanceIds(monitors, outputs, devices), none);
  EXPECT_EQ(MonitorInstanceIds(monitors, {}, devices), none);

  const struct {
    const char* what;
    DisplayOutputFacts second;
  } changed[] = {
      {"left", Output(-1024, 0, 1280, 1024, SamsungPath)},
      {"top", Output(-1280, 1, 1280, 1024, SamsungPath)},
      {"width", Output(-1280, 0, 1024, 1024, SamsungPath)},
      {"height", Output(-1280, 0, 1280, 768, SamsungPath)},
      {"order", Output(0, 0, 1920, 1080, DellPath)},
  };
  for (const auto& c : changed) {
    outputs = Outputs();
    outputs[1] = c.second;
    EXPECT_EQ(MonitorInstanceIds(monitors, outputs, devices), none) << c.what;
  }
}

// A number only one side gives cannot disagree.
TEST_F(MonitorInstanceIdsTest, NumbersOnlyOneSideGivesAreNotCompared) {
  monitors.Clear();
  monitors.Add(new Monitor(0, 0, 0, 0, 0, 0, 0)); // no readings
  monitors.Add(
      new Monitor(1280, 1024, 9, 9, 32, 60, Monitor::WidthRead | Monitor::HeightRead)); // no position
  std::vector<DisplayOutputFacts> outputs = Outputs();
  outputs[1].width.reset();
  EXPECT_EQ(MonitorInstanceIds(monitors, outputs, devices),
            (Ids{std::wstring(DellId), std::wstring(SamsungId)}));
  outputs[1].height = 1000;
  EXPECT_EQ(MonitorInstanceIds(monitors, outputs, devices), Ids(2));
}

// An output whose monitor has no path, a path of another shape, or a device not listed: no id,
// and the other outputs keep theirs.
TEST_F(MonitorInstanceIdsTest, AnOutputWithoutAListedDeviceHasNoId) {
  const struct {
    std::optional<std::wstring> path;
  } cases[] = {
      {std::nullopt},
      {L"MONITOR\\Default_Monitor\\{4D36E96E-E325-11CE-BFC1-08002BE10318}\\0000"},
      {L"\\\\?\\DISPLAY#GSM5B09#5&2b0e5c3&0&UID4354#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}"},
      {L"\\\\?\\DISPLAY#SAM0E0F#5&2b0e5c3&0&UID435#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}"},
  };
  for (const auto& c : cases) {
    std::vector<DisplayOutputFacts> outputs = Outputs();
    outputs[1].monitorInterface = c.path;
    EXPECT_EQ(MonitorInstanceIds(monitors, outputs, devices), (Ids{std::wstring(DellId), std::nullopt}))
        << (c.path ? std::string(c.path->begin(), c.path->end()) : "none");
  }
  EXPECT_EQ(MonitorInstanceIds(monitors, Outputs(), {}), Ids(2));
}
