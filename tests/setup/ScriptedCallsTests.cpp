// What the set operations do with each answer of the calls the test prefix cannot make (they crash
// or do nothing under Wine): those entries of the Setup API table give scripted answers, every
// other call is real.
#include "native/core/Exception.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiInterface.h"

#include "tests/support/SetupApiCode.h"
#include "tests/support/SetupApiOverride.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::BatteryClass;
using TestSupport::SetupApiCode;
using TestSupport::SetupApiOverride;
using TestSupport::TestBattery;

namespace {

// One scripted answer: success, or failure with a last error.
struct Answer {
  bool succeeds;
  DWORD error;
};

// Gives a scripted call's answer: value through out on success, the last error on failure.
template <class T> BOOL Reply(const Answer& answer, T* out, const T& value) {
  if (!answer.succeeds) {
    SetLastError(answer.error);
    return FALSE;
  }
  *out = value;
  return TRUE;
}

// SetupDiGetDeviceInfoListClass answers with listClass or fails.
Answer listClassAnswer;
GUID listClass;
int listClassCalls;

BOOL WINAPI ScriptedListClass(HDEVINFO, LPGUID classGuid) {
  ++listClassCalls;
  return Reply(listClassAnswer, classGuid, listClass);
}

// SetupDiGetSelectedDevice answers with a copy of selected or fails.
Answer selectedAnswer;
alignas(8) SP_DEVINFO_DATA selected;

BOOL WINAPI ScriptedSelectedDevice(HDEVINFO, PSP_DEVINFO_DATA data) {
  return Reply(selectedAnswer, data, selected);
}

// SetupDiGetDeviceInterfaceAlias answers with a copy of alias or fails.
Answer aliasAnswer;
alignas(8) SP_DEVICE_INTERFACE_DATA alias;
GUID aliasClassAsked;

BOOL WINAPI ScriptedInterfaceAlias(HDEVINFO, PSP_DEVICE_INTERFACE_DATA, const GUID* aliasClass,
                                   PSP_DEVICE_INTERFACE_DATA data) {
  aliasClassAsked = *aliasClass;
  return Reply(aliasAnswer, data, alias);
}

// SetupDiOpenDeviceInterfaceW notes the paths asked for, and answers with a copy of opened or
// fails.
Answer openAnswer;
alignas(8) SP_DEVICE_INTERFACE_DATA opened;
std::vector<std::wstring> openedPaths;

BOOL WINAPI ScriptedOpenInterface(HDEVINFO, PCWSTR devicePath, DWORD, PSP_DEVICE_INTERFACE_DATA data) {
  openedPaths.push_back(devicePath);
  return Reply(openAnswer, data, opened);
}

// SetupDiCreateDeviceInfoList for real, noting whether each new set was given a class.
std::vector<bool> createdWithClass;

HDEVINFO WINAPI NotingCreateDeviceInfoList(const GUID* classGuid, HWND parent) {
  createdWithClass.push_back(classGuid != nullptr);
  return SetupDiCreateDeviceInfoList(classGuid, parent);
}

// SetupDiDestroyDeviceInfoList for real, noting the sets destroyed.
std::vector<HDEVINFO> destroyed;

BOOL WINAPI NotingDestroyDeviceInfoList(HDEVINFO set) {
  destroyed.push_back(set);
  return SetupDiDestroyDeviceInfoList(set);
}

bool WasDestroyed(HDEVINFO set) {
  for (HDEVINFO handle : destroyed) {
    if (handle == set)
      return true;
  }
  return false;
}

// SetupDiGetDeviceInterfaceDetailW answers the size query with detailSize, and fills whatever
// buffer it is given with the letter A after the size field, without a terminator.
DWORD detailSize;
int detailFills;

BOOL WINAPI ScriptedInterfaceDetail(HDEVINFO, PSP_DEVICE_INTERFACE_DATA,
                                    PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD size, PDWORD required,
                                    PSP_DEVINFO_DATA) {
  if (!detail) {
    *required = detailSize;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  ++detailFills;
  auto* bytes = reinterpret_cast<unsigned char*>(detail);
  for (DWORD at = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath); at < size; ++at)
    bytes[at] = at % 2 == 0 ? 'A' : 0;
  return TRUE;
}

class ScriptedCalls : public ::testing::Test {
protected:
  ScriptedCalls() {
    listClassAnswer = {true, 0};
    listClass = BatteryClass;
    listClassCalls = 0;
    selectedAnswer = {false, static_cast<DWORD>(ERROR_NO_DEVICE_SELECTED)};
    selected = SP_DEVINFO_DATA{};
    aliasAnswer = {false, static_cast<DWORD>(ERROR_NO_SUCH_INTERFACE_DEVICE)};
    alias = SP_DEVICE_INTERFACE_DATA{};
    aliasClassAsked = GUID{};
    openAnswer = {true, 0};
    opened = SP_DEVICE_INTERFACE_DATA{};
    openedPaths.clear();
    createdWithClass.clear();
    destroyed.clear();
    api.Table().SetupDiGetDeviceInfoListClass = &ScriptedListClass;
    api.Table().SetupDiGetSelectedDevice = &ScriptedSelectedDevice;
    api.Table().SetupDiGetDeviceInterfaceAlias = &ScriptedInterfaceAlias;
    api.Table().SetupDiOpenDeviceInterfaceW = &ScriptedOpenInterface;
    api.Table().SetupDiCreateDeviceInfoList = &NotingCreateDeviceInfoList;
    api.Table().SetupDiDestroyDeviceInfoList = &NotingDestroyDeviceInfoList;
  }

  SetupApiOverride api;
};

// An interface class of these tests alone.
const GUID TestInterface = {0x5C3A1E92, 0x0D7B, 0x4C55, {0x9E, 0x43, 0x7A, 0x1F, 0x2B, 0x3C, 0x4D, 0x5E}};

NRefPtr<NDiDevices> InterfaceSet(const wchar_t* enumerator = nullptr) {
  return NRefPtr<NDiDevices>(new NDiDevices(&TestInterface, DIGCF_DEVICEINTERFACE, enumerator, nullptr));
}

const GUID SomeClass = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

} // namespace

TEST_F(ScriptedCalls, ListClassGivesTheAnswerOrThrows) {
  NRefPtr<NDiDevices> set(new NDiDevices(nullptr, nullptr));
  listClass = SomeClass;
  EXPECT_EQ(set->ListClass(), SomeClass);
  EXPECT_EQ(set->ClassGuid(), SomeClass);

  listClassAnswer = {false, static_cast<DWORD>(ERROR_INVALID_HANDLE)};
  EXPECT_EQ(SetupApiCode([&] { set->ListClass(); }), static_cast<long>(0x80070006));
  EXPECT_EQ(SetupApiCode([&] { set->ClassGuid(); }), static_cast<long>(0x80070006));
}

TEST_F(ScriptedCalls, ClassGuidOfAnInterfaceSetIsItsKeptClass) {
  NRefPtr<NDiDevices> set(new NDiDevices(&BatteryClass, DIGCF_DEVICEINTERFACE, nullptr, nullptr));
  listClass = SomeClass;
  EXPECT_EQ(set->ClassGuid(), BatteryClass);
  EXPECT_EQ(listClassCalls, 0);
}

TEST_F(ScriptedCalls, SelectedDeviceByAnswer) {
  TestBattery battery;
  NRefPtr<NDiDevices> set(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  selected = *set->Device(0)->Data();

  selectedAnswer = {true, 0};
  NRefPtr<NDiDevice> device = set->SelectedDevice();
  ASSERT_FALSE(device.IsNull());
  EXPECT_EQ(device->Owner(), set.Get());
  EXPECT_EQ(device->InstanceId(), battery.InstanceId());
  device = nullptr;

  selectedAnswer = {false, static_cast<DWORD>(ERROR_NO_DEVICE_SELECTED)};
  EXPECT_TRUE(set->SelectedDevice().IsNull());
  EXPECT_EQ(set->RefCount(), 1u); // the device made for the answer is gone

  const struct {
    DWORD error;
    long code;
  } failures[] = {{ERROR_INVALID_HANDLE, static_cast<long>(0x80070006)},
                  {static_cast<DWORD>(ERROR_INVALID_DEVINST_NAME), static_cast<long>(0x800F0205)}};
  for (const auto& failure : failures) {
    selectedAnswer = {false, failure.error};
    EXPECT_EQ(SetupApiCode([&] { set->SelectedDevice(); }), failure.code);
  }
  EXPECT_EQ(set->RefCount(), 1u);
}

TEST_F(ScriptedCalls, CreateDeviceWithoutClassTakesTheListClass) {
  NRefPtr<NDiDevices> set(new NDiDevices(&BatteryClass, nullptr));
  NRefPtr<NDiDevice> device = set->CreateDevice(L"BATTERY", nullptr, DICD_GENERATE_ID, nullptr, nullptr);
  EXPECT_EQ(listClassCalls, 1);
  EXPECT_EQ(device->Data()->ClassGuid, BatteryClass);

  listClassAnswer = {false, static_cast<DWORD>(ERROR_INVALID_HANDLE)};
  EXPECT_EQ(SetupApiCode([&] { set->CreateDevice(L"BATTERY", nullptr, DICD_GENERATE_ID, nullptr, nullptr); }),
            static_cast<long>(0x80070006));
  EXPECT_EQ(set->Count(), 1u);
}

TEST_F(ScriptedCalls, ExceptFallsBackToASetWithoutClass) {
  TestBattery first;
  TestBattery second;
  NRefPtr<NDiDevices> all(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  NRefPtr<NDiDevices> none(new NDiDevices(&BatteryClass, nullptr));

  const struct {
    Answer answer;
    bool withClass;
  } cases[] = {{{true, 0}, true}, {{false, static_cast<DWORD>(ERROR_INVALID_HANDLE)}, false}};
  for (const auto& c : cases) {
    listClassAnswer = c.answer;
    createdWithClass.clear();
    NRefPtr<NDiDevices> rest = all->Except(none, nullptr);
    ASSERT_EQ(createdWithClass, std::vector<bool>{c.withClass});
    EXPECT_EQ(rest->Count(), 2u);
  }
}

TEST_F(ScriptedCalls, SelectByHardwareIdsFallsBackToASetWithoutClass) {
  TestBattery battery;
  NRefPtr<NDiDevices> all(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));

  const struct {
    Answer answer;
    std::vector<std::wstring> ids;
    bool withClass;
    DWORD count;
  } cases[] = {
      {{true, 0}, {L"ACPI\\PNP0C0A"}, true, 1},
      {{true, 0}, {}, true, 0}, // an empty set of the same class
      {{false, static_cast<DWORD>(ERROR_INVALID_HANDLE)}, {L"ACPI\\PNP0C0A"}, false, 1},
  };
  for (const auto& c : cases) {
    listClassAnswer = c.answer;
    createdWithClass.clear();
    NRefPtr<NDiDevices> selection = all->SelectByHardwareIds(c.ids, nullptr);
    ASSERT_EQ(createdWithClass, std::vector<bool>{c.withClass});
    EXPECT_EQ(selection->Count(), c.count);
  }
}

TEST_F(ScriptedCalls, ADeviceKeepsItsSetUntilTheLastOneGoes) {
  TestBattery battery;
  NRefPtr<NDiDevices> set(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  const HDEVINFO handle = set->Handle();
  NRefPtr<NDiDevice> first = set->Device(0);
  NRefPtr<NDiDevice> second = set->OpenDevice(battery.InstanceId().c_str(), 0, nullptr);
  NDiDevices* raw = set.Get();

  set = nullptr;
  EXPECT_EQ(raw->RefCount(), 2u);
  first = nullptr;
  EXPECT_FALSE(WasDestroyed(handle));
  EXPECT_EQ(second->InstanceId(), battery.InstanceId()); // the set still works
  second = nullptr;
  EXPECT_TRUE(WasDestroyed(handle));
}

TEST_F(ScriptedCalls, AliasByAnswer) {
  TestBattery battery;
  battery.AddInterface(TestInterface, nullptr);
  battery.AddInterface(TestInterface, L"other");
  NRefPtr<NDiDevices> set = InterfaceSet();
  NRefPtr<NDiInterface> found = set->Interface(0, nullptr, nullptr);
  ASSERT_FALSE(found.IsNull());
  alias = *set->Interface(1, nullptr, nullptr)->Data();

  aliasAnswer = {true, 0};
  NRefPtr<NDiInterface> answered = found->Alias(&SomeClass);
  ASSERT_FALSE(answered.IsNull());
  EXPECT_EQ(aliasClassAsked, SomeClass);
  EXPECT_EQ(answered->Owner(), set.Get());
  EXPECT_EQ(std::wstring(answered->Detail()->DevicePath()),
            set->Interface(1, nullptr, nullptr)->Detail()->DevicePath());

  answered = nullptr;

  aliasAnswer = {false, static_cast<DWORD>(ERROR_NO_SUCH_INTERFACE_DEVICE)};
  EXPECT_TRUE(found->Alias(&SomeClass).IsNull());
  EXPECT_EQ(set->RefCount(), 2u); // the set and the interface found; the alias made for the failure is gone
}

TEST_F(ScriptedCalls, OpenInterfaceByAnswer) {
  TestBattery battery;
  battery.AddInterface(TestInterface, nullptr);
  NRefPtr<NDiDevices> set = InterfaceSet();
  NRefPtr<NDiInterface> found = set->Interface(0, nullptr, nullptr);
  const std::wstring path = found->Detail()->DevicePath();
  opened = *found->Data();

  NRefPtr<NDiInterface> answered = set->OpenInterface(path.c_str());
  ASSERT_FALSE(answered.IsNull());
  EXPECT_EQ(openedPaths, std::vector<std::wstring>{path});
  EXPECT_EQ(answered->Detail()->DevicePath(), path);

  const struct {
    DWORD error;
    long code;
  } failures[] = {{static_cast<DWORD>(ERROR_NO_SUCH_DEVICE_INTERFACE), static_cast<long>(0x800F0225)},
                  {ERROR_INVALID_PARAMETER, static_cast<long>(0x80070057)}};
  for (const auto& failure : failures) {
    openAnswer = {false, failure.error};
    EXPECT_EQ(SetupApiCode([&] { set->OpenInterface(path.c_str()); }), failure.code);
  }
}

TEST_F(ScriptedCalls, AddClassDevicesOfAnInterfaceSetOpensDevicesAndInterfaces) {
  TestBattery first;
  TestBattery second;
  first.AddInterface(TestInterface, nullptr);
  first.AddInterface(TestInterface, L"other");
  second.AddInterface(TestInterface, nullptr);
  // The paths of the class's interfaces, as a fresh enumeration finds them.
  std::vector<std::wstring> paths;
  NRefPtr<NDiDevices> all = InterfaceSet();
  for (DWORD index = 0;; ++index) {
    NRefPtr<NDiInterface> found = all->Interface(index, nullptr, nullptr);
    if (found.IsNull())
      break;
    paths.push_back(found->Detail()->DevicePath());
  }
  ASSERT_EQ(paths.size(), 3u);

  NRefPtr<NDiDevices> set = InterfaceSet(L"PCI"); // keeps the interface class, holds nothing
  ASSERT_EQ(set->Count(), 0u);
  EXPECT_TRUE(set->AddClassDevices(0, nullptr));
  EXPECT_EQ(set->Count(), 2u);
  EXPECT_NE(set->IndexOf(first.InstanceId().c_str()), NDiDevices::NotFound);
  EXPECT_NE(set->IndexOf(second.InstanceId().c_str()), NDiDevices::NotFound);
  EXPECT_EQ(openedPaths, paths);
  EXPECT_EQ(listClassCalls, 0); // the kept class is the class

  openAnswer = {false, static_cast<DWORD>(ERROR_NO_SUCH_DEVICE_INTERFACE)};
  EXPECT_EQ(SetupApiCode([&] { set->AddClassDevices(0, nullptr); }), static_cast<long>(0x800F0225));
}

TEST_F(ScriptedCalls, AddClassDevicesOfAPlainSetOpensTheDevicesOfItsListClass) {
  TestBattery first;
  TestBattery second;
  NRefPtr<NDiDevices> set(new NDiDevices(&BatteryClass, nullptr));
  EXPECT_TRUE(set->AddClassDevices(DIGCF_PRESENT, nullptr));
  EXPECT_EQ(listClassCalls, 1);
  EXPECT_NE(set->IndexOf(first.InstanceId().c_str()), NDiDevices::NotFound);
  EXPECT_NE(set->IndexOf(second.InstanceId().c_str()), NDiDevices::NotFound);
  EXPECT_TRUE(openedPaths.empty());
}

TEST_F(ScriptedCalls, AnInterfaceKeepsItsSetUntilItGoes) {
  TestBattery battery;
  battery.AddInterface(TestInterface, nullptr);
  NRefPtr<NDiDevices> set = InterfaceSet();
  const HDEVINFO handle = set->Handle();
  NRefPtr<NDiInterface> found = set->Interface(0, nullptr, nullptr);
  ASSERT_FALSE(found.IsNull());
  NRefPtr<NDiInterfaceDetail> detail = found->Detail();

  set = nullptr;
  EXPECT_FALSE(WasDestroyed(handle));
  NRefPtr<NDiDevice> device = found->Device(); // the set still works
  ASSERT_FALSE(device.IsNull());
  EXPECT_EQ(device->InstanceId(), battery.InstanceId());
  found = nullptr;
  EXPECT_FALSE(WasDestroyed(handle)); // the device opened through it holds the set now
  device = nullptr;
  EXPECT_TRUE(WasDestroyed(handle));
  EXPECT_NE(std::wstring(detail->DevicePath()), L""); // a detail record stands on its own
}

// The detail record is read into a buffer of the size the platform names; a size that no record
// can have is refused before anything is allocated or read.
TEST_F(ScriptedCalls, InterfaceDetailOfASizeNoRecordHasIsRefused) {
  TestBattery battery;
  battery.AddInterface(TestInterface, nullptr);
  NRefPtr<NDiDevices> set = InterfaceSet();
  NRefPtr<NDiInterface> found = set->Interface(0, nullptr, nullptr);
  ASSERT_FALSE(found.IsNull());
  api.Table().SetupDiGetDeviceInterfaceDetailW = &ScriptedInterfaceDetail;

  // The size field and a path of up to 32767 characters with its terminator.
  const DWORD pathStart = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
  const DWORD longest = pathStart + 32768 * sizeof(wchar_t);
  const struct {
    DWORD size;
    std::size_t pathLength; // characters read, or ~0 for a refused size
  } cases[] = {
      {pathStart + 4 * sizeof(wchar_t), 4},
      {longest, 32768},
      {longest + sizeof(wchar_t), ~std::size_t(0)},
      {0x7FFFFFF0, ~std::size_t(0)},
      {pathStart + 3 * sizeof(wchar_t) + 1, ~std::size_t(0)}, // half a character
      {pathStart, ~std::size_t(0)},                           // not even a terminator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    detailSize = c.size;
    detailFills = 0;
    if (c.pathLength == ~std::size_t(0)) {
      EXPECT_EQ(SetupApiCode([&] { found->Detail(); }), static_cast<long>(0x8007000D));
      EXPECT_EQ(detailFills, 0);
      continue;
    }
    NRefPtr<NDiInterfaceDetail> detail = found->Detail();
    ASSERT_FALSE(detail.IsNull());
    EXPECT_EQ(std::wstring(detail->DevicePath()), std::wstring(c.pathLength, L'A'));
    EXPECT_EQ(detailFills, 1);
  }
}

// A scripted entry that fails without naming an error, as some platforms' stubs do.
template <class... Arguments> BOOL WINAPI FailSilently(Arguments...) { return FALSE; }

HKEY WINAPI OpenNoKeySilently(HDEVINFO, PSP_DEVINFO_DATA, DWORD, DWORD, DWORD, REGSAM) {
  return static_cast<HKEY>(INVALID_HANDLE_VALUE);
}

// A failure without an error of its own is reported as E_FAIL, never as an older error the thread
// still holds (which would make a failed enumeration look like its end, or blame another call).
TEST_F(ScriptedCalls, AFailureWithoutAnErrorIsNotTakenForAnOlderOne) {
  TestBattery battery;
  NRefPtr<NDiDevices> set(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  NRefPtr<NDiDevice> device = set->Device(0);
  ASSERT_FALSE(device.IsNull());
  api.Table().SetupDiEnumDeviceInfo = &FailSilently<HDEVINFO, DWORD, PSP_DEVINFO_DATA>;
  api.Table().SetupDiOpenDeviceInfoW = &FailSilently<HDEVINFO, PCWSTR, HWND, DWORD, PSP_DEVINFO_DATA>;
  api.Table().SetupDiDeleteDeviceInfo = &FailSilently<HDEVINFO, PSP_DEVINFO_DATA>;
  api.Table().SetupDiGetDeviceInfoListClass = &FailSilently<HDEVINFO, LPGUID>;
  api.Table().SetupDiOpenDevRegKey = &OpenNoKeySilently;

  const struct {
    const char* operation;
    DWORD stale;
    std::function<void()> call;
  } cases[] = {
      {"Count", ERROR_NO_MORE_ITEMS, [&] { set->Count(); }},
      {"Device", ERROR_NO_MORE_ITEMS, [&] { set->Device(0); }},
      {"OpenDevice", ERROR_FILE_NOT_FOUND,
       [&] { set->OpenDevice(battery.InstanceId().c_str(), 0, nullptr); }},
      {"Remove", ERROR_FILE_NOT_FOUND, [&] { device->Remove(); }},
      {"ListClass", ERROR_FILE_NOT_FOUND, [&] { set->ListClass(); }},
      {"OpenDriverKey", ERROR_FILE_NOT_FOUND, [&] { device->OpenDriverKey(KEY_READ, DICS_FLAG_GLOBAL, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    SetLastError(c.stale);
    EXPECT_EQ(SetupApiCode(c.call), static_cast<long>(E_FAIL));
  }
}
