// The monitor devices of the test prefix: Wine's own (DISPLAY\..., which Wine writes afresh at
// every process start, with an empty BAD_EDID value and no EDID) and monitors a test registers
// (TestMonitor) with EDID values of every kind written to their device keys.
#include "native/facts/MonitorDeviceFacts.h"

#include "native/registry/NRegistryValue.h"
#include "tests/facts/TestMonitor.h"
#include "tests/formats/EdidBuilder.h"
#include "tests/formats/FormatsTestTypes.h"
#include "tests/support/SetupApiCode.h"
#include "tests/support/SetupApiOverride.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using namespace TestSupport;

namespace {

std::vector<MonitorDeviceFacts> Devices() { return ReadMonitorDevices(std::function<void()>()); }

// The device with the instance id (compared without regard to case), or null.
const MonitorDeviceFacts* Find(const std::vector<MonitorDeviceFacts>& devices, const std::wstring& id) {
  for (const MonitorDeviceFacts& device : devices)
    if (_wcsicmp(device.instanceId.c_str(), id.c_str()) == 0)
      return &device;
  return nullptr;
}

// The bytes with the lowest bit of one of them turned over.
Bytes Flipped(Bytes bytes, std::size_t at) {
  bytes.at(at) ^= 0x01;
  return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes Extended(Bytes bytes) {
  bytes.resize(256, 0x02); // a CEA extension block's worth, not read
  return bytes;
}

// What a device's EDID should give.
struct Expected {
  EdidState state;
  Text maker;
  std::optional<std::uint16_t> productCode;
  Text serial;
  Text name;
  std::optional<unsigned> week, year, modelYear;
};

const Expected Nothing = {EdidState::Invalid, Unavailable,  std::nullopt, Unavailable,
                          Unavailable,        std::nullopt, std::nullopt, std::nullopt};

Expected MissingEdid() {
  Expected expected = Nothing;
  expected.state = EdidState::Missing;
  return expected;
}

void ExpectFacts(const MonitorDeviceFacts& device, const Expected& expected, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(device.edidState, expected.state);
  EXPECT_EQ(device.edid.blockValid, expected.state == EdidState::Valid);
  EXPECT_EQ(device.edid.manufacturerId, expected.maker);
  EXPECT_EQ(device.edid.productCode, expected.productCode);
  EXPECT_EQ(device.edid.serial, expected.serial);
  EXPECT_EQ(device.edid.name, expected.name);
  EXPECT_EQ(device.edid.week, expected.week);
  EXPECT_EQ(device.edid.year, expected.year);
  EXPECT_EQ(device.edid.modelYear, expected.modelYear);
}

} // namespace

// Each kind of EDID value a device key may hold, on a monitor device of its own, read back among
// the prefix's monitors. Only a REG_BINARY value holding a sound base block gives facts; any
// other value gives none, and a device without a value says so.
TEST(MonitorDeviceFacts, EachEdidValueGivesTheBlocksFactsOrNone) {
  enum class Write { Value, OtherValueOnly, NoKey };
  struct Case {
    const char* what;
    Write write;
    unsigned long type;
    Bytes bytes;
    Expected expected;
  };
  const Case cases[] = {
      {"a desktop monitor",
       Write::Value,
       REG_BINARY,
       DesktopMonitorEdid(),
       {EdidState::Valid, "DEL", 0x4093, "7MT0186N1CXL", "DELL P2414H", 12, 2016, std::nullopt}},
      {"a name only",
       Write::Value,
       REG_BINARY,
       EdidBlock()
           .Manufacturer("SAM")
           .ProductCode(0x0E0F)
           .Descriptor(2, NameDescriptor, "SyncMaster")
           .Build(),
       {EdidState::Valid, "SAM", 0x0E0F, Unavailable, "SyncMaster", 1, 2016, std::nullopt}},
      {"a numeric serial only",
       Write::Value,
       REG_BINARY,
       EdidBlock().Manufacturer("GSM").ProductCode(0x5B09).SerialNumber(119459).Date(30, 31).Build(),
       {EdidState::Valid, "GSM", 0x5B09, "119459", Unavailable, 30, 2021, std::nullopt}},
      {"a model year",
       Write::Value,
       REG_BINARY,
       EdidBlock().Manufacturer("AUO").Date(0xFF, 29).Build(),
       {EdidState::Valid, "AUO", 0, Unavailable, Unavailable, std::nullopt, std::nullopt, 2019}},
      {"an extension block after the base block",
       Write::Value,
       REG_BINARY,
       Extended(DesktopMonitorEdid()),
       {EdidState::Valid, "DEL", 0x4093, "7MT0186N1CXL", "DELL P2414H", 12, 2016, std::nullopt}},
      {"a bad checksum", Write::Value, REG_BINARY, Flipped(DesktopMonitorEdid(), 127), Nothing},
      {"a wrong header", Write::Value, REG_BINARY, EdidBlock().Byte(7, 0x01).Build(), Nothing},
      {"a short block", Write::Value, REG_BINARY, Cut(DesktopMonitorEdid(), 127), Nothing},
      {"an empty value", Write::Value, REG_BINARY, Bytes(), Nothing},
      {"a sound block typed REG_SZ", Write::Value, REG_SZ, DesktopMonitorEdid(), Nothing},
      {"a sound block typed REG_NONE", Write::Value, REG_NONE, DesktopMonitorEdid(), Nothing},
      {"no EDID value, an empty BAD_EDID as Wine writes", Write::OtherValueOnly, REG_BINARY, Bytes(),
       MissingEdid()},
      {"no device key", Write::NoKey, REG_BINARY, Bytes(), MissingEdid()},
  };
  std::vector<std::unique_ptr<TestMonitor>> monitors;
  for (const Case& c : cases) {
    monitors.push_back(std::make_unique<TestMonitor>());
    if (c.write == Write::Value)
      monitors.back()->SetEdid(c.type, c.bytes);
    else if (c.write == Write::OtherValueOnly)
      monitors.back()->SetDeviceValue(L"BAD_EDID", c.type, c.bytes);
  }

  const std::vector<MonitorDeviceFacts> devices = Devices();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const MonitorDeviceFacts* device = Find(devices, monitors[i]->InstanceId());
    ASSERT_NE(device, nullptr) << cases[i].what;
    EXPECT_EQ(device->instanceId, monitors[i]->InstanceId()) << cases[i].what; // spelt as the system has it
    ExpectFacts(*device, cases[i].expected, cases[i].what);
  }
}

// The friendly name when the device has one, else its description, else none.
TEST(MonitorDeviceFacts, TheFriendlyNameOrElseTheDescription) {
  TestMonitor both, described, bare;
  both.SetDescription(L"Generic PnP Monitor");
  both.SetFriendlyName(L"DELL P2414H (DisplayPort)");
  described.SetDescription(L"Generic PnP Monitor \u00e9\u4e2d");
  const std::vector<MonitorDeviceFacts> devices = Devices();
  const MonitorDeviceFacts* device = Find(devices, both.InstanceId());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->description, L"DELL P2414H (DisplayPort)");
  device = Find(devices, described.InstanceId());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->description, L"Generic PnP Monitor \u00e9\u4e2d");
  device = Find(devices, bare.InstanceId());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->description, std::nullopt);
}

// Wine's monitor (what the prefix shows, measured): DISPLAY\DEFAULT_MONITOR\..., "Generic Non-PnP
// Monitor", and a device key holding an empty BAD_EDID value and no EDID.
TEST(MonitorDeviceFacts, WinesOwnMonitorHasNoEdid) {
  const std::vector<MonitorDeviceFacts> devices = Devices();
  int wines = 0;
  for (const MonitorDeviceFacts& device : devices) {
    if (device.instanceId.rfind(L"DISPLAY\\", 0) != 0)
      continue;
    ++wines;
    EXPECT_EQ(device.description, L"Generic Non-PnP Monitor");
    ExpectFacts(device, MissingEdid(), "Wine's monitor");
  }
  EXPECT_EQ(wines, 1);
}

// The type and length rules on their own: only REG_BINARY is read, and whatever the value gives
// replaces what the facts held.
TEST(MonitorDeviceFacts, OnlyABinaryValueIsReadAsABlock) {
  const struct {
    unsigned long type;
    Bytes bytes;
    EdidState state;
  } cases[] = {
      {REG_BINARY, DesktopMonitorEdid(), EdidState::Valid},
      {REG_BINARY, Extended(DesktopMonitorEdid()), EdidState::Valid},
      {REG_BINARY, Cut(DesktopMonitorEdid(), 1), EdidState::Invalid},
      {REG_BINARY, Cut(DesktopMonitorEdid(), 8), EdidState::Invalid},
      {REG_BINARY, Bytes(), EdidState::Invalid},
      {REG_NONE, DesktopMonitorEdid(), EdidState::Invalid},
      {REG_SZ, DesktopMonitorEdid(), EdidState::Invalid},
      {REG_EXPAND_SZ, DesktopMonitorEdid(), EdidState::Invalid},
      {REG_MULTI_SZ, DesktopMonitorEdid(), EdidState::Invalid},
      {REG_DWORD, DesktopMonitorEdid(), EdidState::Invalid},
      {REG_QWORD, DesktopMonitorEdid(), EdidState::Invalid},
      {REG_LINK, DesktopMonitorEdid(), EdidState::Invalid},
      {0xFFFFFFFF, DesktopMonitorEdid(), EdidState::Invalid},
  };
  for (const auto& c : cases) {
    NRegistryValue value;
    value.Assign(c.type, c.bytes.data(), static_cast<unsigned long>(c.bytes.size()));
    EdidFacts facts;
    facts.name = "left over"; // from an earlier read
    facts.blockValid = true;
    EXPECT_EQ(ReadEdidValue(value, facts), c.state) << c.type << " " << c.bytes.size();
    EXPECT_EQ(facts.blockValid, c.state == EdidState::Valid);
    EXPECT_EQ(facts.name, c.state == EdidState::Valid ? Text("DELL P2414H") : Unavailable);
  }
  EXPECT_STREQ(EdidStateName(EdidState::Valid), "valid");
  EXPECT_STREQ(EdidStateName(EdidState::Invalid), "invalid");
  EXPECT_STREQ(EdidStateName(EdidState::Missing), "missing");
}

namespace {

// Counts the device sets built and destroyed through the Setup API table, or fails to build one.
struct SetCounts {
  static inline int built = 0;
  static inline int destroyed = 0;
  static HDEVINFO WINAPI GetClassDevs(const GUID* classGuid, PCWSTR enumerator, HWND parent, DWORD flags) {
    const HDEVINFO set = RealSetupApi().SetupDiGetClassDevsW(classGuid, enumerator, parent, flags);
    if (set != INVALID_HANDLE_VALUE)
      ++built;
    return set;
  }
  static HDEVINFO WINAPI Fail(const GUID*, PCWSTR, HWND, DWORD) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  static BOOL WINAPI Destroy(HDEVINFO set) {
    ++destroyed;
    return RealSetupApi().SetupDiDestroyDeviceInfoList(set);
  }
};

struct PollStopped {
  int at;
};

} // namespace

// The poll runs once per device, before the device is read; an exception it throws comes out as
// it was thrown, and the device set is destroyed on the way.
TEST(MonitorDeviceFacts, PollsOncePerDeviceAndAThrowingPollLeavesNothingBehind) {
  TestMonitor first, second;
  first.SetEdid(REG_BINARY, DesktopMonitorEdid());
  SetupApiOverride counted;
  counted.Table().SetupDiGetClassDevsW = &SetCounts::GetClassDevs;
  counted.Table().SetupDiDestroyDeviceInfoList = &SetCounts::Destroy;
  SetCounts::built = SetCounts::destroyed = 0;

  int polls = 0;
  const std::vector<MonitorDeviceFacts> devices = ReadMonitorDevices([&polls] { ++polls; });
  EXPECT_EQ(polls, static_cast<int>(devices.size()));
  EXPECT_GE(polls, 3); // Wine's monitor and the two of the test
  EXPECT_EQ(SetCounts::built, 1);
  EXPECT_EQ(SetCounts::destroyed, 1);

  for (int stopAt : {1, 2, 3}) {
    SetCounts::built = SetCounts::destroyed = 0;
    polls = 0;
    try {
      ReadMonitorDevices([&polls, stopAt] {
        if (++polls == stopAt)
          throw PollStopped{stopAt};
      });
      ADD_FAILURE() << "the poll's exception did not come out";
    } catch (const PollStopped& stopped) {
      EXPECT_EQ(stopped.at, stopAt);
    }
    EXPECT_EQ(polls, stopAt);
    EXPECT_EQ(SetCounts::built, 1) << stopAt;
    EXPECT_EQ(SetCounts::destroyed, 1) << stopAt;
  }
}

// A device set that cannot be built is the reader's failure, with the system's code.
TEST(MonitorDeviceFacts, ASetThatCannotBeBuiltThrows) {
  SetupApiOverride failing;
  failing.Table().SetupDiGetClassDevsW = &SetCounts::Fail;
  int polls = 0;
  EXPECT_EQ(SetupApiCode([&polls] { ReadMonitorDevices([&polls] { ++polls; }); }),
            HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(polls, 0);
}
