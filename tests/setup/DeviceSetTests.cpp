// Device information sets against the Setup API of the test prefix: devices made by the tests,
// opened, created, read, written, combined and taken out of sets.
#include "native/core/Exception.h"
#include "native/hardware/SetupClassGuids.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

#include "tests/support/FakeDeviceTree.h"
#include "tests/support/SetupApiCode.h"
#include "tests/support/SetupApiOverride.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::BatteryClass;
using TestSupport::FakeDeviceTree;
using TestSupport::SetupApiCode;
using TestSupport::SetupApiOverride;
using TestSupport::TestBattery;
using TestSupport::TestDevice;

namespace {

// The display class does not match the batteries, so opening a battery in a set of this class
// fails.
const GUID& DisplayClass = SetupClass::Display;

// The set is bound to the battery class but holds no element until OpenDevice or CreateDevice adds
// one, so every count in these tests starts at zero.
NRefPtr<NDiDevices> EmptyBatterySet() { return NRefPtr<NDiDevices>(new NDiDevices(&BatteryClass, nullptr)); }

// The text is taken by value and each character is lowered in place, so "ROOT\\BATTERY\\0000"
// becomes "root\\battery\\0000". Tests use this to check that ids are matched in any case.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// A value of the given type holding exactly the bytes of the text's characters (no terminator
// unless the text holds one). The byte after the data is a guard character, not a zero, so the
// platform cannot mistake it for a terminator that the caller left out.
NRegistryValue RawText(DWORD type, const std::wstring& text) {
  // The guard must follow the data in the value's own buffer: a copy of exactly the data's bytes
  // would leave whatever the heap holds after them.
  const std::wstring guarded = text + L'X';
  // This counts the bytes of the characters only, without the guard: "abc" gives 3 *
  // sizeof(wchar_t).
  const std::size_t size = text.size() * sizeof(wchar_t);
  // The buffer has room for one more wchar_t, the guard. It is handed to the value by Attach and
  // is not deleted here.
  auto* bytes = new unsigned char[size + sizeof(wchar_t)];
  // Both the characters and the trailing 'X' are copied from guarded.
  std::memcpy(bytes, guarded.data(), size + sizeof(wchar_t));
  NRegistryValue value;
  // Attach is given only the data's size, so the guard lies just past the value's declared end.
  value.Attach(type, bytes, static_cast<unsigned long>(size));
  return value;
}

// SetupDiGetDeviceInfoListClass crashes under Wine; the sets of these tests are battery sets.
BOOL WINAPI AnswerBatteryClass(HDEVINFO, LPGUID classGuid) {
  *classGuid = BatteryClass;
  // The set handle is ignored. Every set asked about is reported as a battery set, and TRUE tells
  // the caller the GUID was filled.
  return TRUE;
}

// SetupDiGetDeviceRegistryPropertyW for real, with a scripted change of the property right after
// the size query: the race between GetProperty's two reads, made certain.
std::function<void()> betweenReads;

// This function stands in the override table for the platform call and forwards each call to the
// real SetupDiGetDeviceRegistryPropertyW.
BOOL WINAPI ChangingGetProperty(HDEVINFO set, PSP_DEVINFO_DATA data, DWORD property, PDWORD type,
                                PBYTE buffer, DWORD size, PDWORD required) {
  const BOOL result = SetupDiGetDeviceRegistryPropertyW(set, data, property, type, buffer, size, required);
  // A null buffer marks the size query, the first of the two reads. The scripted change runs only
  // then, and only when a test has set betweenReads.
  if (!buffer && betweenReads) {
    // The change calls the Setup API itself and could overwrite the last error. The size query's
    // error is saved here and restored after the change, because GetProperty examines it next.
    const DWORD error = GetLastError();
    betweenReads();
    SetLastError(error);
  }
  return result;
}

} // namespace

// Opening by the lowered id adds exactly one element. That element belongs to this set and reports
// the id spelled as the system holds it.
TEST(NDiDevicesOpen, OpensByIdInAnyCaseAndFindsTheDeviceAgain) {
  TestBattery battery;
  NRefPtr<NDiDevices> set = EmptyBatterySet();
  ASSERT_EQ(set->Count(), 0u);

  NRefPtr<NDiDevice> device = set->OpenDevice(Lower(battery.InstanceId()).c_str(), 0, nullptr);
  ASSERT_FALSE(device.IsNull());
  EXPECT_EQ(device->Owner(), set.Get());
  EXPECT_EQ(device->InstanceId(), battery.InstanceId());
  EXPECT_EQ(device->Data()->ClassGuid, BatteryClass);
  EXPECT_EQ(set->Count(), 1u);

  // IndexOf finds the element by id in any case and by its SP_DEVINFO_DATA. It returns NotFound
  // for an unknown id or a null pointer.
  EXPECT_EQ(set->IndexOf(Lower(battery.InstanceId()).c_str()), 0u);
  EXPECT_EQ(set->IndexOf(L"ROOT\\BATTERY\\9999"), NDiDevices::NotFound);
  EXPECT_EQ(set->IndexOf(static_cast<const wchar_t*>(nullptr)), NDiDevices::NotFound);
  EXPECT_EQ(set->IndexOf(*device->Data()), 0u);
  alignas(8) SP_DEVINFO_DATA unknown{};
  unknown.cbSize = sizeof(unknown);
  // A DevInst 1000 past the opened one names a node that is not in the set, so the lookup by
  // element data gives NotFound.
  unknown.DevInst = device->Data()->DevInst + 1000;
  EXPECT_EQ(set->IndexOf(unknown), NDiDevices::NotFound);

  // A device that is in the set already is not added twice.
  set->OpenDevice(battery.InstanceId().c_str(), 0, nullptr);
  // The id in its original case still matches the element already there, so the count stays 1.
  EXPECT_EQ(set->Count(), 1u);
}

TEST(NDiDevicesOpen, OpensTheDeviceOfAHardwareTreeNode) {
  TestBattery battery;
  FakeDeviceTree tree;
  // The tree holds three nodes. One carries the battery's id in lower case, one carries an id of
  // no device, and one is removed before use.
  const DEVINST known = tree.Add(0x200, FakeDeviceTree::RootHandle, Lower(battery.InstanceId()));
  const DEVINST unknown = tree.Add(0x201, FakeDeviceTree::RootHandle, L"ROOT\\BATTERY\\9999");
  const DEVINST gone = tree.Add(0x202, FakeDeviceTree::RootHandle, battery.InstanceId());
  tree.Remove(gone);
  NRefPtr<NDiDevices> set = EmptyBatterySet();

  // The node's id is resolved and that device is opened, so the element reports the id as
  // registered, not as the node spelled it.
  NRefPtr<NDiDevice> device = set->OpenDevice(NHardwareTree::Node(known), 0, nullptr);
  ASSERT_FALSE(device.IsNull());
  EXPECT_EQ(device->InstanceId(), battery.InstanceId());
  EXPECT_EQ(set->Count(), 1u);

  // A node whose id names no device fails with the same code as opening that id directly, as the
  // next test shows.
  EXPECT_EQ(SetupApiCode([&] { set->OpenDevice(NHardwareTree::Node(unknown), 0, nullptr); }),
            static_cast<long>(0x800F020B));
  // A stale node has no id: there is nothing to open.
  EXPECT_NE(SetupApiCode([&] { set->OpenDevice(NHardwareTree::Node(gone), 0, nullptr); }), 0);
  // Neither failed open added an element.
  EXPECT_EQ(set->Count(), 1u);
}

TEST(NDiDevicesOpen, FailuresThrowTheSetupApiCode) {
  TestBattery battery;
  const struct {
    const GUID* setClass;
    const wchar_t* id;
    long code;
  } cases[] = {
      {&BatteryClass, L"ROOT\\BATTERY\\9999", static_cast<long>(0x800F020B)},       // no such device
      {&DisplayClass, battery.InstanceId().c_str(), static_cast<long>(0x800F0201)}, // wrong class
  };
  // Each case gets a fresh set, so one case's failure cannot change the next case's count. A
  // failed open throws SetupApiException, and SetupApiCode returns its code.
  for (const auto& c : cases) {
    NRefPtr<NDiDevices> set(new NDiDevices(c.setClass, nullptr));
    EXPECT_EQ(SetupApiCode([&] { set->OpenDevice(c.id, 0, nullptr); }), c.code) << c.id;
    EXPECT_EQ(set->Count(), 0u);
  }
}

TEST(NDiDevicesCreate, CreatesANewElementAndRefusesATakenId) {
  TestBattery battery;
  NRefPtr<NDiDevices> set = EmptyBatterySet();
  NRefPtr<NDiDevice> created =
      set->CreateDevice(L"BATTERY", L"Spare battery", DICD_GENERATE_ID, &BatteryClass, nullptr);
  ASSERT_FALSE(created.IsNull());
  EXPECT_EQ(created->InstanceId().rfind(L"ROOT\\BATTERY\\", 0), 0u) << created->InstanceId();
  EXPECT_NE(created->InstanceId(), battery.InstanceId());
  EXPECT_EQ(created->Data()->ClassGuid, BatteryClass);
  EXPECT_EQ(set->Count(), 1u);

  // Without DICD_GENERATE_ID the name is taken as the full instance id. The battery's id is
  // already in use, so creation throws and the set keeps its one element.
  EXPECT_EQ(SetupApiCode(
                [&] { set->CreateDevice(battery.InstanceId().c_str(), nullptr, 0, &BatteryClass, nullptr); }),
            static_cast<long>(0x800F0207));
  EXPECT_EQ(set->Count(), 1u);
  // The created element was never registered: destroying the set leaves nothing behind.
}

TEST(NDiDeviceProperty, MissingPropertyLeavesTheValueAsItWas) {
  TestBattery battery;
  NDiDevice& device = battery.Device();
  NRegistryValue value;
  // The DWORD 42 is a marker: it shows whether GetProperty touched the value.
  value.SetDword(42, false);
  EXPECT_FALSE(device.GetProperty(SPDRP_FRIENDLYNAME, value));
  EXPECT_EQ(value.Type(), static_cast<unsigned long>(REG_DWORD));
  EXPECT_EQ(value.GetDword(), 42u);
  // For an absent property the string helper falls back to empty text and the DWORD helper to 0.
  EXPECT_EQ(device.GetPropertyString(SPDRP_FRIENDLYNAME), L"");
  EXPECT_EQ(device.GetPropertyDword(SPDRP_CONFIGFLAGS), 0u);
}

TEST(NDiDeviceProperty, WrittenPropertiesReadBackWithTheirTypes) {
  TestBattery battery;
  NDiDevice& device = battery.Device();

  ASSERT_TRUE(device.SetPropertyString(SPDRP_FRIENDLYNAME, L"Main battery"));
  NRegistryValue text;
  ASSERT_TRUE(device.GetProperty(SPDRP_FRIENDLYNAME, text));
  EXPECT_EQ(text.Type(), static_cast<unsigned long>(REG_SZ));
  // sizeof of a wide literal counts its terminator, so the stored REG_SZ holds the text and its
  // null.
  EXPECT_EQ(text.Size(), sizeof(L"Main battery"));
  EXPECT_EQ(device.GetPropertyString(SPDRP_FRIENDLYNAME), L"Main battery");

  ASSERT_TRUE(device.SetPropertyDword(SPDRP_CONFIGFLAGS, 0x12345678));
  NRegistryValue number;
  ASSERT_TRUE(device.GetProperty(SPDRP_CONFIGFLAGS, number));
  EXPECT_EQ(number.Type(), static_cast<unsigned long>(REG_DWORD));
  EXPECT_EQ(device.GetPropertyDword(SPDRP_CONFIGFLAGS), 0x12345678u);
  // A REG_DWORD property is not formatted as text. The string helper gives empty text.
  EXPECT_EQ(device.GetPropertyString(SPDRP_CONFIGFLAGS), L""); // not text

  // Another handle on the same device sees the writes.
  NRefPtr<NDiDevices> set = EmptyBatterySet();
  // A separate set opening the same id reads the new name, so the write reached the device and not
  // only the element that made it.
  EXPECT_EQ(set->OpenDevice(battery.InstanceId().c_str(), 0, nullptr)->GetPropertyString(SPDRP_FRIENDLYNAME),
            L"Main battery");
}

TEST(NDiDeviceProperty, TextsReadWithinTheirBytes) {
  TestBattery battery;
  NDiDevice& device = battery.Device();
  const struct {
    std::wstring bytes; // the property's data, exactly
    unsigned long type; // as read back
    const wchar_t* text;
  } cases[] = {
      {std::wstring(L"one\0two\0\0", 9), REG_MULTI_SZ, L"one"}, // several strings in a REG_SZ
      {std::wstring(L"one\0\0", 5), REG_MULTI_SZ, L"one"},      // one string and the final empty one
      {std::wstring(L"one\0", 4), REG_SZ, L"one"},
      {std::wstring(L"one\0two", 7), REG_SZ, L"one"}, // no final terminators: not a multi-string
      {L"abc", REG_SZ, L"abc"},                       // no terminator at all
  };
  for (const auto& c : cases) {
    // RawText puts a guard after the bytes, so no read can find a terminator beyond the stored
    // data.
    ASSERT_TRUE(device.SetProperty(SPDRP_FRIENDLYNAME, RawText(REG_SZ, c.bytes)));
    NRegistryValue value;
    ASSERT_TRUE(device.GetProperty(SPDRP_FRIENDLYNAME, value));
    EXPECT_EQ(value.Type(), c.type) << c.text;
    // The value read holds exactly the bytes written, 9 * sizeof(wchar_t) in the first case, with
    // no terminator added to the value itself.
    EXPECT_EQ(value.Size(), c.bytes.size() * sizeof(wchar_t)) << c.text;
    // The text stops at the first null or at the end of the data, so "one\0two" gives "one" and
    // the unterminated "abc" gives "abc".
    EXPECT_EQ(device.GetPropertyString(SPDRP_FRIENDLYNAME), c.text);
  }
}

TEST(NDiDeviceProperty, ChangeBetweenTheTwoReads) {
  TestBattery battery;
  NDiDevice& device = battery.Device();
  // The override stays in place for the whole test, so every GetProperty below goes through
  // ChangingGetProperty.
  SetupApiOverride api;
  api.Table().SetupDiGetDeviceRegistryPropertyW = &ChangingGetProperty;
  const struct {
    const wchar_t* what;
    NRegistryValue after; // the property as the second read finds it
    bool read;
    const wchar_t* text; // the text read, when read
  } cases[] = {
      {L"grown", RawText(REG_SZ, std::wstring(L"a much longer name\0", 19)), false, nullptr},
      {L"shrunk", RawText(REG_SZ, std::wstring(L"ab\0", 3)), true, L"ab"},
      {L"emptied", NRegistryValue(), false, nullptr},
  };
  for (const auto& c : cases) {
    // Each case starts again from "Main battery", so the size query always sees the same size
    // before the change.
    ASSERT_TRUE(device.SetPropertyString(SPDRP_FRIENDLYNAME, L"Main battery"));
    // The lambda captures by reference, so it uses this iteration's case. It runs inside the size
    // query, before the data read.
    betweenReads = [&] { ASSERT_TRUE(device.SetProperty(SPDRP_FRIENDLYNAME, c.after)); };
    NRegistryValue value;
    value.SetDword(42, false);
    EXPECT_EQ(device.GetProperty(SPDRP_FRIENDLYNAME, value), c.read) << c.what;
    if (c.read) {
      EXPECT_EQ(value.Type(), static_cast<unsigned long>(REG_SZ)) << c.what;
      // For "ab" the size is (2 + 1) * sizeof(wchar_t). That is the size of the second read, not
      // of the first.
      EXPECT_EQ(value.Size(), (std::wcslen(c.text) + 1) * sizeof(wchar_t)) << c.what;
      EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(value.Data())), c.text) << c.what;
    } else {
      // The marker DWORD 42 survives a failed read, so GetProperty leaves the value untouched when
      // the two reads disagree.
      EXPECT_EQ(value.Type(), static_cast<unsigned long>(REG_DWORD)) << c.what;
      EXPECT_EQ(value.GetDword(), 42u) << c.what;
    }
  }
  // The lambda refers to this test's locals, which end with the test, so it is cleared here.
  betweenReads = nullptr;
}

TEST(NDiDeviceKeys, DeviceKeyOnceCreated) {
  TestBattery battery;
  NDiDevice& device = battery.Device();
  // Before a device key exists, OpenDeviceKey returns INVALID_HANDLE_VALUE rather than throwing,
  // and ReadDeviceKeyValue returns empty text.
  EXPECT_EQ(device.OpenDeviceKey(KEY_READ, DICS_FLAG_GLOBAL, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(device.ReadDeviceKeyValue(L"Name", DICS_FLAG_GLOBAL, 0), L"");

  // The key is made straight through the Setup API from the element's set handle and data, so
  // OpenDeviceKey is checked against a key it did not create.
  HKEY created = SetupDiCreateDevRegKeyW(device.SetHandle(), device.Data(), DICS_FLAG_GLOBAL, 0, DIREG_DEV,
                                         nullptr, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  {
    NRegistryKey key(created);
    ASSERT_TRUE(key.SetString(L"Name", L"Battery one"));
    ASSERT_TRUE(key.SetValue(L"Unterminated", RawText(REG_SZ, L"abc")));
    ASSERT_TRUE(key.SetValue(L"List", RawText(REG_MULTI_SZ, std::wstring(L"a\0b\0\0", 5))));
    ASSERT_TRUE(key.SetDword(L"Number", 7));
  }

  HKEY opened = device.OpenDeviceKey(KEY_READ, DICS_FLAG_GLOBAL, 0);
  ASSERT_NE(opened, INVALID_HANDLE_VALUE);
  NRegistryKey key(opened);
  EXPECT_EQ(key.GetString(L"Name"), L"Battery one");

  const struct {
    const wchar_t* name;
    const wchar_t* text;
  } cases[] = {{L"Name", L"Battery one"},
               {L"Unterminated", L"abc"},
               {L"List", L"a"},
               {L"Number", L""},
               {L"Missing", L""}};
  // ReadDeviceKeyValue gives the text of a terminated or unterminated string and the first string
  // of a multi-string. It gives empty text for a DWORD or a missing value.
  for (const auto& c : cases)
    EXPECT_EQ(device.ReadDeviceKeyValue(c.name, DICS_FLAG_GLOBAL, 0), c.text) << c.name;
}

TEST(NDiDeviceKeys, DriverKeyThrowsUntilCreated) {
  TestBattery battery;
  NDiDevice& device = battery.Device();
  // Unlike the device key, a missing driver key makes both the open and the read throw, with the
  // same code.
  EXPECT_EQ(SetupApiCode([&] { device.OpenDriverKey(KEY_READ, DICS_FLAG_GLOBAL, 0); }),
            static_cast<long>(0x800F0204));
  EXPECT_EQ(SetupApiCode([&] { device.ReadDriverKeyValue(L"DriverDesc", DICS_FLAG_GLOBAL, 0); }),
            static_cast<long>(0x800F0204));

  // DIREG_DRV makes the driver key, which OpenDriverKey then finds.
  HKEY created = SetupDiCreateDevRegKeyW(device.SetHandle(), device.Data(), DICS_FLAG_GLOBAL, 0, DIREG_DRV,
                                         nullptr, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(NRegistryKey(created).SetString(L"DriverDesc", L"Battery driver"));

  NRegistryKey key(device.OpenDriverKey(KEY_READ, DICS_FLAG_GLOBAL, 0));
  EXPECT_TRUE(key.IsOpen());
  EXPECT_EQ(device.ReadDriverKeyValue(L"DriverDesc", DICS_FLAG_GLOBAL, 0), L"Battery driver");
  // Once the key exists, a missing value gives empty text instead of an exception.
  EXPECT_EQ(device.ReadDriverKeyValue(L"Missing", DICS_FLAG_GLOBAL, 0), L"");
}

TEST(NDiDeviceRemove, TakesTheElementOutOfTheSetOnly) {
  TestBattery first;
  TestBattery second;
  // A present-only set holds exactly the two batteries this test registered.
  NRefPtr<NDiDevices> set(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  ASSERT_EQ(set->Count(), 2u);
  NRefPtr<NDiDevice> device = set->Device(set->IndexOf(first.InstanceId().c_str()));
  ASSERT_FALSE(device.IsNull());
  // Remove drops the element from its set, and the remaining battery moves to index 0.
  EXPECT_TRUE(device->Remove());
  EXPECT_EQ(set->Count(), 1u);
  EXPECT_EQ(set->IndexOf(first.InstanceId().c_str()), NDiDevices::NotFound);
  EXPECT_EQ(set->IndexOf(second.InstanceId().c_str()), 0u);
  // Still installed.
  NRefPtr<NDiDevices> fresh(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  EXPECT_NE(fresh->IndexOf(first.InstanceId().c_str()), NDiDevices::NotFound);
}

TEST(NDiDevicesCombine, AddDevicesOpensEachDeviceOnce) {
  TestBattery first;
  TestBattery second;
  NRefPtr<NDiDevices> all(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  NRefPtr<NDiDevices> set = EmptyBatterySet();
  set->OpenDevice(second.InstanceId().c_str(), 0, nullptr);

  // The set already holds the second battery. AddDevices adds only the first, giving 2 rather than
  // 3.
  set->AddDevices(*all);
  EXPECT_EQ(set->Count(), 2u);
  EXPECT_NE(set->IndexOf(first.InstanceId().c_str()), NDiDevices::NotFound);
  EXPECT_NE(set->IndexOf(second.InstanceId().c_str()), NDiDevices::NotFound);

  NRefPtr<NDiDevices> empty = EmptyBatterySet();
  // Adding from an empty set changes nothing.
  set->AddDevices(*empty);
  EXPECT_EQ(set->Count(), 2u);
}

TEST(NDiDevicesCombine, ExceptKeepsTheDevicesTheOtherSetLacks) {
  TestBattery first;
  TestBattery second;
  SetupApiOverride api;
  // The override answers the battery class for any set, as Except asks for the other set's class.
  api.Table().SetupDiGetDeviceInfoListClass = &AnswerBatteryClass;
  NRefPtr<NDiDevices> all(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));

  // An other set that holds neither device, and no other set at all.
  for (const NRefPtr<NDiDevices>& other : {EmptyBatterySet(), NRefPtr<NDiDevices>()}) {
    SCOPED_TRACE(other.IsNull() ? "no other set" : "an empty set");
    NRefPtr<NDiDevices> rest = all->Except(other, nullptr);
    ASSERT_FALSE(rest.IsNull());
    EXPECT_NE(rest.Get(), all.Get());
    EXPECT_EQ(rest->Count(), 2u);
    EXPECT_NE(rest->IndexOf(first.InstanceId().c_str()), NDiDevices::NotFound);
    EXPECT_NE(rest->IndexOf(second.InstanceId().c_str()), NDiDevices::NotFound);
  }

  // Devices are told apart by their device node. Under Wine every element of every set has a node
  // of its own, so only the set itself holds the same nodes as the set.
  EXPECT_EQ(all->Except(all, nullptr)->Count(), 0u);

  // Two devices of one class: a device of the other set's class is kept unless the other set
  // holds that very device.
  NRefPtr<NDiDevices> onlyFirst = EmptyBatterySet();
  onlyFirst->OpenDevice(first.InstanceId().c_str(), 0, nullptr);
  NRefPtr<NDiDevices> onlySecond = EmptyBatterySet();
  onlySecond->OpenDevice(second.InstanceId().c_str(), 0, nullptr);
  // The first device is kept because the other set holds only the second. A set taken from itself
  // is empty.
  NRefPtr<NDiDevices> kept = onlyFirst->Except(onlySecond, nullptr);
  ASSERT_EQ(kept->Count(), 1u);
  EXPECT_EQ(kept->IndexOf(first.InstanceId().c_str()), 0u);
  EXPECT_EQ(onlyFirst->Except(onlyFirst, nullptr)->Count(), 0u);
}

TEST(NDiDeviceProperty, HardwareIdsAppendToTheList) {
  TestDevice twoIds(BatteryClass, L"BATTERY", std::vector<std::wstring>{L"ACPI\\PNP0C0A", L"BATTERY\\MAIN"});
  TestDevice noIds(BatteryClass, L"BATTERY", std::vector<std::wstring>{});

  std::vector<std::wstring> ids{L"kept"};
  // HardwareIds appends the device's ids after what the vector already holds, and the property
  // they come from is a REG_MULTI_SZ.
  EXPECT_TRUE(twoIds.Device().HardwareIds(ids));
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"kept", L"ACPI\\PNP0C0A", L"BATTERY\\MAIN"}));
  NRegistryValue value;
  ASSERT_TRUE(twoIds.Device().GetProperty(SPDRP_HARDWAREID, value));
  EXPECT_EQ(value.Type(), static_cast<unsigned long>(REG_MULTI_SZ));

  // A device without ids gives false and adds nothing, so the vector keeps its three entries.
  EXPECT_FALSE(noIds.Device().HardwareIds(ids));
  EXPECT_EQ(ids.size(), 3u);
}

TEST(NDiDevicesCombine, SelectByHardwareIdsInAnyCase) {
  TestDevice first(BatteryClass, L"BATTERY", std::vector<std::wstring>{L"ACPI\\PNP0C0A", L"BATTERY\\MAIN"});
  // The second device is given one id as a single string instead of a list.
  TestDevice second(BatteryClass, L"BATTERY", L"ACPI\\PNP0C0A");
  TestDevice third(BatteryClass, L"BATTERY", L"USB\\UPS");
  TestDevice none(BatteryClass, L"BATTERY", std::vector<std::wstring>{});
  SetupApiOverride api;
  api.Table().SetupDiGetDeviceInfoListClass = &AnswerBatteryClass;
  NRefPtr<NDiDevices> all(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  // All four devices share one present set, the one with no ids included.
  ASSERT_EQ(all->Count(), 4u);

  // Ids match in any case, and a device matched by several ids appears once. No match, or no ids
  // at all, gives an empty set, never a null one.
  const struct {
    std::vector<std::wstring> ids;
    std::vector<const TestDevice*> selected;
  } cases[] = {
      {{L"acpi\\pnp0c0a"}, {&first, &second}},
      {{L"usb\\ups", L"Battery\\Main"}, {&first, &third}},
      {{L"USB\\UPS", L"BATTERY\\MAIN", L"ACPI\\PNP0C0A"}, {&first, &second, &third}}, // first matches twice
      {{L"PCI\\NOTHING"}, {}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    NRefPtr<NDiDevices> selection = all->SelectByHardwareIds(c.ids, nullptr);
    ASSERT_FALSE(selection.IsNull());
    EXPECT_EQ(selection->Count(), c.selected.size()) << c.ids.size();
    for (const TestDevice* device : c.selected)
      EXPECT_NE(selection->IndexOf(device->InstanceId().c_str()), NDiDevices::NotFound)
          << device->InstanceId();
  }
}
