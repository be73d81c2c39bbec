// Desktop or laptop, with battery devices and their interfaces registered in the prefix and the
// batteries' answers scripted: Wine has no battery driver to open an interface or answer its
// queries.
#include "RecordingDeviceManager.h"

#include "native/core/CallTable.h"
#include "native/setup/NDiInterface.h"
#include "provider/Batteries.h"
#include "provider/DataProvider.h"
#include "tests/support/SetupApiOverride.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>
#include <winioctl.h>

#include <poclass.h>

#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Tavrin::Native::NDiDevice;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NDiInterface;
using Tavrin::Native::NRefPtr;
using TestSupport::BatteryClass;
using TestSupport::TestDevice;

namespace {

// What one battery device answers, by the step that fails first.
struct BatteryScript {
  bool opens = true;
  bool answersTag = true;
  ULONG tag = 7;
  bool answersInformation = true;
  DWORD informationSize = sizeof(BATTERY_INFORMATION); // what the query reports it wrote
  ULONG capabilities = 0;
};

std::map<std::wstring, BatteryScript> scripts; // by device path, lower-cased
std::vector<std::wstring> opened;
int openHandles = 0;
std::vector<std::string> protocolErrors; // calls made in a way a battery would refuse

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(towlower(c));
  return text;
}

// Handles are the script's address.
HANDLE WINAPI FakeOpen(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                       DWORD, HANDLE) {
  opened.push_back(path);
  if (!(access & GENERIC_READ) || disposition != OPEN_EXISTING || !(share & FILE_SHARE_READ))
    protocolErrors.push_back("open");
  const auto script = scripts.find(Lower(path));
  if (script == scripts.end() || !script->second.opens) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  ++openHandles;
  return reinterpret_cast<HANDLE>(&script->second);
}

BOOL WINAPI FakeIoControl(HANDLE device, DWORD code, LPVOID input, DWORD inputSize, LPVOID output,
                          DWORD outputSize, LPDWORD returned, LPOVERLAPPED overlapped) {
  const BatteryScript& script = *reinterpret_cast<const BatteryScript*>(device);
  if (overlapped || !returned) {
    protocolErrors.push_back("arguments");
    return FALSE;
  }
  *returned = 0;
  if (code == IOCTL_BATTERY_QUERY_TAG) {
    if (inputSize != sizeof(ULONG) || outputSize != sizeof(ULONG) || *static_cast<ULONG*>(input) != 0)
      protocolErrors.push_back("tag query");
    if (!script.answersTag) {
      SetLastError(ERROR_GEN_FAILURE);
      return FALSE;
    }
    *static_cast<ULONG*>(output) = script.tag;
    *returned = sizeof(ULONG);
    return TRUE;
  }
  if (code == IOCTL_BATTERY_QUERY_INFORMATION) {
    const auto* query = static_cast<const BATTERY_QUERY_INFORMATION*>(input);
    if (inputSize != sizeof(BATTERY_QUERY_INFORMATION) || outputSize != sizeof(BATTERY_INFORMATION) ||
        query->BatteryTag != script.tag || query->InformationLevel != BatteryInformation)
      protocolErrors.push_back("information query");
    if (!script.answersInformation) {
      SetLastError(ERROR_FILE_NOT_FOUND); // the battery changed: its tag is gone
      return FALSE;
    }
    BATTERY_INFORMATION information{};
    information.Capabilities = script.capabilities;
    *static_cast<BATTERY_INFORMATION*>(output) = information;
    *returned = script.informationSize;
    return TRUE;
  }
  protocolErrors.push_back("unknown control code");
  return FALSE;
}

// An interface list that breaks off with an error other than its end.
BOOL WINAPI FailingInterfaceList(HDEVINFO, PSP_DEVINFO_DATA, const GUID*, DWORD, PSP_DEVICE_INTERFACE_DATA) {
  SetLastError(ERROR_INVALID_DATA);
  return FALSE;
}

BOOL WINAPI FakeClose(HANDLE) {
  --openHandles;
  return TRUE;
}

constexpr ULONG SystemBattery = BATTERY_SYSTEM_BATTERY;
constexpr ULONG Ups = BATTERY_SYSTEM_BATTERY | BATTERY_IS_SHORT_TERM;

// A device of the Battery setup class with a battery interface that is present (Wine lists an
// interface as present once its Control\Linked value is 1), answering as scripted.
class BatteryWithInterface : public TestDevice {
public:
  BatteryWithInterface(const wchar_t* rootName, const BatteryScript& script)
      : TestDevice(BatteryClass, rootName, L"ACPI\\PNP0C0A") {
    AddInterface(BatteryClass, nullptr);
    NRefPtr<NDiDevices> all(new NDiDevices(&BatteryClass, DIGCF_DEVICEINTERFACE, nullptr, nullptr));
    NRefPtr<NDiDevice> device = all->OpenDevice(InstanceId().c_str(), 0, nullptr);
    NRefPtr<NDiInterface> element = all->Interface(0, device.Get(), nullptr);
    if (element.IsNull())
      throw std::runtime_error("the battery interface is missing");
    path = element->Detail()->DevicePath();
    const std::wstring key = NDiInterface::KeyPath(path.c_str(), BatteryClass, true) + L"\\#\\Control";
    HKEY control = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &control,
                        nullptr) != ERROR_SUCCESS)
      throw std::runtime_error("the interface's Control key cannot be made");
    const DWORD linked = 1;
    RegSetValueExW(control, L"Linked", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&linked), sizeof linked);
    RegCloseKey(control);
    scripts[Lower(path)] = script;
  }
  ~BatteryWithInterface() { scripts.erase(Lower(path)); }

  const std::wstring& Path() const { return path; }

private:
  std::wstring path;
};

class PCTypeWithBatteryAnswers : public ::testing::Test {
protected:
  void SetUp() override {
    batteries.Table().CreateFileW = FakeOpen;
    batteries.Table().DeviceIoControl = FakeIoControl;
    batteries.Table().CloseHandle = FakeClose;
    scripts.clear();
    opened.clear();
    openHandles = 0;
    protocolErrors.clear();
  }
  void TearDown() override {
    EXPECT_EQ(openHandles, 0) << "every opened battery is closed";
    EXPECT_EQ(protocolErrors, std::vector<std::string>());
  }

  // The kind the provider hands its device manager.
  std::wstring Kind() {
    RecordingDeviceManager manager;
    DataProvider provider(&manager);
    EXPECT_EQ(manager.pcTypes.size(), 1u);
    return manager.pcTypes.empty() ? L"(none)" : std::wstring(manager.pcTypes[0]->Kind());
  }

  Tavrin::Native::ScopedCallOverride<BatteryTable> batteries;
};

} // namespace

TEST_F(PCTypeWithBatteryAnswers, LaptopBatteryMakesALaptop) {
  BatteryWithInterface battery(L"BATTERY", {true, true, 7, true, sizeof(BATTERY_INFORMATION), SystemBattery});
  EXPECT_EQ(Kind(), L"Laptop");
  EXPECT_EQ(opened, std::vector<std::wstring>{battery.Path()});
}

TEST_F(PCTypeWithBatteryAnswers, UpsAloneLeavesADesktop) {
  // The Battery class holds the UPS, so the rule by devices alone would say laptop.
  BatteryWithInterface ups(L"HIDBATT", {true, true, 3, true, sizeof(BATTERY_INFORMATION), Ups});
  EXPECT_EQ(Kind(), L"Desktop");
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PCTypeWithBatteryAnswers, UpsAndLaptopBatteryMakeALaptop) {
  BatteryWithInterface ups(L"HIDBATT", {true, true, 3, true, sizeof(BATTERY_INFORMATION), Ups});
  BatteryWithInterface battery(L"BATTERY", {true, true, 9, true, sizeof(BATTERY_INFORMATION), SystemBattery});
  EXPECT_EQ(Kind(), L"Laptop");
  EXPECT_EQ(opened.size(), 2u); // every battery is asked
}

TEST_F(PCTypeWithBatteryAnswers, BatteriesThatDoNotPowerTheMachineLeaveADesktop) {
  // A battery that is not a system battery (one of a peripheral), short-term or not.
  BatteryWithInterface peripheral(L"HIDBATT", {true, true, 5, true, sizeof(BATTERY_INFORMATION), 0});
  BatteryWithInterface shortTerm(L"HIDBATT",
                                 {true, true, 6, true, sizeof(BATTERY_INFORMATION), BATTERY_IS_SHORT_TERM});
  EXPECT_EQ(Kind(), L"Desktop");
}

TEST_F(PCTypeWithBatteryAnswers, AcAdapterWithoutInterfaceIsNotCountedOnceABatteryAnswers) {
  TestDevice adapter(BatteryClass, L"ACADAPTER", L"ACPI\\ACPI0003");
  BatteryWithInterface ups(L"HIDBATT", {true, true, 3, true, sizeof(BATTERY_INFORMATION), Ups});
  EXPECT_EQ(Kind(), L"Desktop");
}

TEST_F(PCTypeWithBatteryAnswers, WithoutAnyInterfaceEveryBatteryDeviceCounts) {
  // No battery can be asked: the AC adapter alone is a device of the Battery class.
  TestDevice adapter(BatteryClass, L"ACADAPTER", L"ACPI\\ACPI0003");
  EXPECT_EQ(Kind(), L"Laptop");
  EXPECT_TRUE(opened.empty());
  adapter.Remove();
  EXPECT_EQ(Kind(), L"Desktop");
}

TEST_F(PCTypeWithBatteryAnswers, WhenNoBatteryAnswersEveryBatteryDeviceCounts) {
  // Each failure alone leaves the UPS unasked, so its device makes a laptop as before.
  const struct {
    const char* what;
    BatteryScript script;
  } failures[] = {
      {"cannot be opened", {false, true, 3, true, sizeof(BATTERY_INFORMATION), Ups}},
      {"no tag", {true, false, 3, true, sizeof(BATTERY_INFORMATION), Ups}},
      {"empty slot", {true, true, BATTERY_TAG_INVALID, true, sizeof(BATTERY_INFORMATION), Ups}},
      {"no information", {true, true, 3, false, sizeof(BATTERY_INFORMATION), Ups}},
      {"short information", {true, true, 3, true, sizeof(BATTERY_INFORMATION) - 1, Ups}},
  };
  for (const auto& failure : failures) {
    BatteryWithInterface ups(L"HIDBATT", failure.script);
    EXPECT_EQ(Kind(), L"Laptop") << failure.what;
  }
}

TEST_F(PCTypeWithBatteryAnswers, OnlyTheBatteriesThatAnswerDecide) {
  BatteryWithInterface silent(L"BATTERY", {true, false, 9, true, sizeof(BATTERY_INFORMATION), SystemBattery});
  BatteryWithInterface ups(L"HIDBATT", {true, true, 3, true, sizeof(BATTERY_INFORMATION), Ups});
  EXPECT_EQ(Kind(), L"Desktop");
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PCTypeWithBatteryAnswers, InterfacesThatCannotBeListedLeaveTheRuleByDevices) {
  BatteryWithInterface ups(L"HIDBATT", {true, true, 3, true, sizeof(BATTERY_INFORMATION), Ups});
  TestSupport::SetupApiOverride setupApi;
  setupApi.Table().SetupDiEnumDeviceInterfaces = FailingInterfaceList;
  EXPECT_EQ(Kind(), L"Laptop");
  EXPECT_TRUE(opened.empty());
}
