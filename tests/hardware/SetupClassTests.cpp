/*
 * Runs against the real SetupAPI and registry: the SetupClass constants are checked against
 * devguid.h, NGuid's lookups between class name, GUID and description are checked, and
 * NDeviceClassList's Fill and AddInterfaceClasses are exercised. Tests that need a class the
 * machine lacks install one with InstalledClass, which writes an INF to a temporary folder, calls
 * SetupDiInstallClassW and deletes the class key on destruction. To change the machine between
 * Fill's count call and its read call, an ImportSpy redirects one setupapi.dll import to
 * SpiedBuildClassInfoList or SpiedClassGuidsFromName, which reach the spy through the global
 * classListSpy and forward to the real function.
 */
#include "native/hardware/NDeviceClassList.h"
#include "native/hardware/NGuid.h"
#include "native/hardware/SetupClassGuids.h"

#include "tests/registry/RegistrySpies.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavrin::Native;

namespace {

// A class that no machine has, installed for a test from an INF with a [ClassInstall32] section.
const GUID TestClass = {0x8D2C3B1E, 0x5F47, 0x4A61, {0x9E, 0x0B, 0x7C, 0x54, 0xA1, 0xD2, 0xE3, 0xF4}};
// Never installed; it marks whether Fill kept or replaced a list's earlier content.
const GUID OtherClass = {0x1E2D3C4B, 0x5A69, 0x4788, {0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0, 0x0F}};
// Two classes of one name.
const GUID TwinClass1 = {0x5B7E9A10, 0x2C3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
// Differs from TwinClass1 in the first field only; both are installed under the name TavrinTwin.
const GUID TwinClass2 = {0x5B7E9A11, 0x2C3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
// Interface class the interface tests create, whose DeviceClasses key they delete before and
// after.
const GUID TestInterface = {0x3A9F6C2D, 0x1B8E, 0x4F70, {0xA5, 0xD3, 0x92, 0xC1, 0xE4, 0xB7, 0xF6, 0x08}};

// The classes a fresh prefix has.
const GUID* const PrefixClasses[] = {&SetupClass::DiskDrive, &SetupClass::Display, &SetupClass::Monitor,
                                     &SetupClass::Ports,     &SetupClass::System,  &SetupClass::Image,
                                     &SetupClass::HidClass};

std::wstring ControlKeyPath(const wchar_t* branch, const GUID& guid) {
  return std::wstring(L"System\\CurrentControlSet\\Control\\") + branch + L"\\" + GuidText(guid);
}

// Both return values are ignored, so a key that does not exist is not an error.
void DeleteMachineKey(const std::wstring& path) {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
}

// Cuts each wide character to one byte, which keeps ASCII text such as GuidText output intact.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Installs a class from an INF with a [ClassInstall32] section for the length of a test and
// removes its key afterwards.
class InstalledClass {
public:
  InstalledClass(const GUID& guid, const char* name, const char* description)
      : key(ControlKeyPath(L"Class", guid)) {
    // Removes any key left by an earlier run, so the install starts from nothing.
    DeleteMachineKey(key);
    // The ClassInstall32 section writes the description as the class key's default value, the text
    // the description test expects back.
    const std::string inf = std::string("[Version]\r\n"
                                        "Signature=\"$Windows NT$\"\r\n"
                                        "Class=") +
                            name + "\r\nClassGuid=" + Narrow(GuidText(guid)) +
                            "\r\n"
                            "Provider=%Mfg%\r\n"
                            "DriverVer=01/01/2020,1.0.0.0\r\n"
                            "\r\n"
                            "[ClassInstall32]\r\n"
                            "AddReg=ClassAddReg\r\n"
                            "\r\n"
                            "[ClassAddReg]\r\n"
                            "HKR,,,,%ClassDesc%\r\n"
                            "\r\n"
                            "[Strings]\r\n"
                            "Mfg=\"Tavrin\"\r\n"
                            "ClassDesc=\"" +
                            description + "\"\r\n";
    const std::wstring path = folder.AddFile(L"class.inf", inf);
    // Throws so that a failed install stops the test instead of letting it run against a missing
    // class.
    if (!SetupDiInstallClassW(nullptr, path.c_str(), 0, nullptr))
      throw std::runtime_error("SetupDiInstallClassW failed, error " + std::to_string(GetLastError()));
  }
  ~InstalledClass() { DeleteMachineKey(key); }
  InstalledClass(const InstalledClass&) = delete;
  InstalledClass& operator=(const InstalledClass&) = delete;

private:
  // Class key path under HKEY_LOCAL_MACHINE, deleted again by the destructor.
  std::wstring key;
  TestSupport::TempFolder folder;
};

std::vector<GUID> Guids(const NDeviceClassList& list) { return std::vector<GUID>(list.begin(), list.end()); }

bool Holds(const std::vector<GUID>& guids, const GUID& guid) {
  return std::find(guids.begin(), guids.end(), guid) != guids.end();
}

// The two platform lists of classes, called for real through a spy that lets a test change the
// machine between Fill's two calls.
RegistryTests::ImportSpy* classListSpy = nullptr;

// Has SetupDiBuildClassInfoList's signature because the import is redirected here; Enter is called
// before the real function, so the spy sees each call first.
BOOL WINAPI SpiedBuildClassInfoList(DWORD flags, LPGUID guids, DWORD room, PDWORD required) {
  classListSpy->Enter();
  return classListSpy->Original<decltype(SetupDiBuildClassInfoList)>()(flags, guids, room, required);
}

BOOL WINAPI SpiedClassGuidsFromName(PCWSTR name, LPGUID guids, DWORD room, PDWORD required) {
  classListSpy->Enter();
  return classListSpy->Original<decltype(SetupDiClassGuidsFromNameW)>()(name, guids, room, required);
}

} // namespace

TEST(SetupClassGuids, MatchThePlatformsPublishedClasses) {
  const GUID* published[] = {
      &GUID_DEVCLASS_1394,
      &GUID_DEVCLASS_ADAPTER,
      &GUID_DEVCLASS_APMSUPPORT,
      &GUID_DEVCLASS_BATTERY,
      &GUID_DEVCLASS_CDROM,
      &GUID_DEVCLASS_COMPUTER,
      &GUID_DEVCLASS_DECODER,
      &GUID_DEVCLASS_DISKDRIVE,
      &GUID_DEVCLASS_DISPLAY,
      &GUID_DEVCLASS_FDC,
      &GUID_DEVCLASS_FLOPPYDISK,
      &GUID_DEVCLASS_GPS,
      &GUID_DEVCLASS_HDC,
      &GUID_DEVCLASS_HIDCLASS,
      &GUID_DEVCLASS_IMAGE,
      &GUID_DEVCLASS_INFRARED,
      &GUID_DEVCLASS_KEYBOARD,
      &GUID_DEVCLASS_LEGACYDRIVER,
      &GUID_DEVCLASS_MEDIA,
      &GUID_DEVCLASS_MEDIUM_CHANGER,
      &GUID_DEVCLASS_MODEM,
      &GUID_DEVCLASS_MONITOR,
      &GUID_DEVCLASS_MOUSE,
      &GUID_DEVCLASS_MTD,
      &GUID_DEVCLASS_MULTIFUNCTION,
      &GUID_DEVCLASS_MULTIPORTSERIAL,
      &GUID_DEVCLASS_NET,
      &GUID_DEVCLASS_NETCLIENT,
      &GUID_DEVCLASS_NETSERVICE,
      &GUID_DEVCLASS_NETTRANS,
      &GUID_DEVCLASS_NODRIVER,
      &GUID_DEVCLASS_PCMCIA,
      &GUID_DEVCLASS_PORTS,
      &GUID_DEVCLASS_PRINTER,
      &GUID_DEVCLASS_PRINTERUPGRADE,
      &GUID_DEVCLASS_SCSIADAPTER,
      &GUID_DEVCLASS_SMARTCARDREADER,
      &GUID_DEVCLASS_SOUND,
      &GUID_DEVCLASS_SYSTEM,
      &GUID_DEVCLASS_TAPEDRIVE,
      &GUID_DEVCLASS_UNKNOWN,
      &GUID_DEVCLASS_USB,
      &GUID_DEVCLASS_VOLUME,
  };
  static_assert(std::size(published) == SetupClass::WellKnownCount, "43 classes");
  // Row i must equal the platform's row i, so the table's order is fixed as well as its content;
  // failures are reported one-based.
  for (std::size_t i = 0; i < SetupClass::WellKnownCount; ++i)
    EXPECT_EQ(*SetupClass::WellKnown[i], *published[i]) << "row " << i + 1;

  // Every class once: no two rows alike.
  for (std::size_t i = 0; i < SetupClass::WellKnownCount; ++i) {
    // With 43 rows this checks 903 pairs.
    for (std::size_t j = i + 1; j < SetupClass::WellKnownCount; ++j)
      EXPECT_NE(*SetupClass::WellKnown[i], *SetupClass::WellKnown[j]) << i + 1 << " and " << j + 1;
  }
  // Index 5 holds the address of the Computer constant itself, not just an equal value.
  EXPECT_EQ(SetupClass::WellKnown[5], &SetupClass::Computer);
  EXPECT_EQ(GuidText(SetupClass::Computer), L"{4D36E966-E325-11CE-BFC1-08002BE10318}");
  EXPECT_EQ(GuidText(SetupClass::Battery), L"{72631E54-78A4-11D0-BCF7-00AA00B7B32A}");
}

// FallbackNames must hold exactly these 13 names, in this order.
TEST(SetupClassGuids, FallbackNamesPointIntoTheWellKnownTable) {
  const wchar_t* names[] = {L"ApmSupport",     L"Battery",         L"Computer",      L"Decoder",
                            L"FloppyDisk",     L"LegacyDriver",    L"MediumChanger", L"MultiPortSerial",
                            L"PrinterUpgrade", L"SmartCardReader", L"Sound",         L"TapeDrive",
                            L"Volume"};
  static_assert(std::size(names) == SetupClass::FallbackNameCount, "13 names");
  const GUID* const* wellKnownEnd = SetupClass::WellKnown + SetupClass::WellKnownCount;
  for (std::size_t i = 0; i < SetupClass::FallbackNameCount; ++i) {
    const SetupClass::FallbackName& row = SetupClass::FallbackNames[i];
    EXPECT_STREQ(row.name, names[i]);
    // The same stored constant, not a second copy of its GUID.
    EXPECT_NE(std::find(SetupClass::WellKnown, wellKnownEnd, row.classGuid), wellKnownEnd) << i + 1;
  }
  EXPECT_EQ(SetupClass::FallbackNames[1].classGuid, &SetupClass::Battery);
  EXPECT_EQ(SetupClass::FallbackNames[12].classGuid, &SetupClass::Volume);
}

// A name resolves only when the machine holds exactly one class of that name; otherwise the result
// is GUID_NULL.
TEST(NGuidFromClassName, TheOneClassOfTheName) {
  struct Case {
    const wchar_t* name;
    GUID expected;
  } cases[] = {
      {L"Display", SetupClass::Display},
      {L"hidclass", SetupClass::HidClass}, // names compare without regard to case
      {L"Sound", GUID{}},                  // not a class of the prefix
      {L"NoSuchClass", GUID{}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NGuid(c.name), c.expected) << testing::PrintToString(std::wstring(c.name));
}

TEST(NGuidFromClassName, InstalledClassesAndANameOfTwoClasses) {
  InstalledClass one(TestClass, "TavrinTestClass", "Tavrin test devices");
  // TestClass is checked before the twins exist, so only the shared name is in question
  // afterwards.
  EXPECT_EQ(NGuid(L"TavrinTestClass"), TestClass);
  InstalledClass first(TwinClass1, "TavrinTwin", "First twin");
  InstalledClass second(TwinClass2, "TavrinTwin", "Second twin");
  // More classes than the one slot: none, although the platform may fill the slot.
  EXPECT_TRUE(NGuid(L"TavrinTwin").IsNull());
}

// The platform's answer comes first and the fallback table only for classes the machine lacks, so
// HidClass reads as the platform spells it and Keyboard, missing and not in the table, gives
// nothing.
TEST(NGuidClassName, FromThePlatformOrTheFallbackTable) {
  struct Case {
    GUID guid;
    const wchar_t* name;
  } cases[] = {
      {GUID{}, L""},
      {SetupClass::Display, L"Display"},     // a class of the prefix
      {SetupClass::HidClass, L"HIDClass"},   // the platform's spelling
      {SetupClass::Volume, L"Volume"},       // missing: from the fallback table
      {SetupClass::TapeDrive, L"TapeDrive"}, // missing: from the fallback table
      {SetupClass::Keyboard, L""},           // missing and not in the table
      {TestClass, L""},                      // not installed
  };
  for (const Case& c : cases)
    EXPECT_EQ(NGuid(c.guid).ClassName(), c.name) << GuidText(c.guid);
}

TEST(NGuidClassDescription, EmptyWithoutAClass) {
  EXPECT_EQ(NGuid().ClassDescription(), L"");
  EXPECT_EQ(NGuid(TestClass).ClassDescription(), L"");
  EXPECT_EQ(NGuid(SetupClass::Volume).ClassDescription(), L""); // no fallback for descriptions
}

TEST(InstalledClass, HasItsNameAndDescriptionAndIsListed) {
  InstalledClass installed(TestClass, "TavrinTestClass", "Tavrin test devices");
  EXPECT_EQ(NGuid(TestClass).ClassName(), L"TavrinTestClass");
  EXPECT_EQ(NGuid(TestClass).ClassDescription(), L"Tavrin test devices");

  NDeviceClassList all;
  // With true only the machine's classes are listed; with false the missing well-known classes are
  // appended after them.
  all.Fill(nullptr, true);
  EXPECT_NE(all.IndexOf(TestClass), -1);
  NDeviceClassList completed;
  completed.Fill(nullptr, false);
  const int index = completed.IndexOf(TestClass);
  ASSERT_NE(index, -1);
  // A class of the machine comes before every well-known class added to complete the list.
  EXPECT_LT(static_cast<std::size_t>(index), all.Count());
}

// TapeDrive is a well-known class the prefix lacks, so the machine-only list must not hold it; an
// empty name lists the same as no name.
TEST(NDeviceClassList, FillListsThePrefixsClasses) {
  NDeviceClassList list;
  EXPECT_TRUE(list.Fill(nullptr, true));
  const std::vector<GUID> own = Guids(list);
  for (const GUID* guid : PrefixClasses)
    EXPECT_TRUE(Holds(own, *guid)) << GuidText(*guid);
  EXPECT_FALSE(Holds(own, SetupClass::TapeDrive));
  EXPECT_FALSE(Holds(own, GUID{}));

  NDeviceClassList fromEmptyName;
  fromEmptyName.Fill(L"", true);
  EXPECT_EQ(Guids(fromEmptyName), own);
}

TEST(NDeviceClassList, FillCompletesWithTheMissingWellKnownClasses) {
  NDeviceClassList own;
  own.Fill(nullptr, true);
  NDeviceClassList list;
  list.Fill(nullptr, false);
  const std::vector<GUID> all = Guids(list);

  // The machine's classes first, unchanged, then the missing well-known ones in table order.
  ASSERT_GE(all.size(), own.Count());
  // The first own.Count() entries must equal the machine-only list exactly, in the same order.
  EXPECT_EQ(std::vector<GUID>(all.begin(), all.begin() + own.Count()), Guids(own));
  std::vector<GUID> missing;
  // Built from the table in order, keeping only the classes the machine did not list.
  for (const GUID* known : SetupClass::WellKnown) {
    if (own.IndexOf(*known) == -1)
      missing.push_back(*known);
  }
  EXPECT_EQ(std::vector<GUID>(all.begin() + own.Count(), all.end()), missing);
  EXPECT_GT(list.IndexOf(SetupClass::TapeDrive), -1);
  // A well-known class the machine listed is there once.
  EXPECT_EQ(std::count(all.begin(), all.end(), SetupClass::Display), 1);
}

// With a class name the second argument makes no difference: each pass gives only the classes of
// that name.
TEST(NDeviceClassList, FillByNameNeverAddsWellKnownClasses) {
  InstalledClass first(TwinClass1, "TavrinTwin", "First twin");
  InstalledClass second(TwinClass2, "TavrinTwin", "Second twin");
  for (bool withoutWellKnown : {false, true}) {
    NDeviceClassList display;
    display.Fill(L"Display", withoutWellKnown);
    EXPECT_EQ(Guids(display), std::vector<GUID>{SetupClass::Display});
    NDeviceClassList twins;
    EXPECT_TRUE(twins.Fill(L"TavrinTwin", withoutWellKnown));
    const std::vector<GUID> found = Guids(twins);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(Holds(found, TwinClass1));
    EXPECT_TRUE(Holds(found, TwinClass2));
  }
}

// A name with no class still returns true and keeps the old content; a name that is found replaces
// it.
TEST(NDeviceClassList, FillReplacesTheListOrLeavesItWhenNothingIsFound) {
  NDeviceClassList list;
  list.Add(OtherClass);
  EXPECT_TRUE(list.Fill(L"NoSuchClass", false));
  EXPECT_EQ(Guids(list), std::vector<GUID>{OtherClass});
  EXPECT_TRUE(list.Fill(L"Display", false));
  EXPECT_EQ(Guids(list), std::vector<GUID>{SetupClass::Display});
}

// A class installed between the count and the read, as another program might: the read finds more
// classes than there is room for and fails. The list keeps what it held.
TEST(NDeviceClassList, FillKeepsTheListWhenTheSecondCallFails) {
  InstalledClass twin(TwinClass1, "TavrinTwin", "First twin");
  const struct {
    const wchar_t* className;
    const char* function;
    void* spied;
    const GUID* added;
    const char* addedName;
  } cases[] = {
      {nullptr, "SetupDiBuildClassInfoList", reinterpret_cast<void*>(&SpiedBuildClassInfoList), &TestClass,
       "TavrinTestClass"},
      {L"TavrinTwin", "SetupDiClassGuidsFromNameW", reinterpret_cast<void*>(&SpiedClassGuidsFromName),
       &TwinClass2, "TavrinTwin"},
  };
  // The spy's hook installs one more class as the second call starts: TestClass for the full list,
  // a second TavrinTwin class for the name, so the read finds more GUIDs than the count made room
  // for.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // Declared before the spy so it outlives it; the added class is removed at the end of each
    // pass.
    std::unique_ptr<InstalledClass> added;
    RegistryTests::ImportSpy spy(L"setupapi.dll", c.function, c.spied);
    classListSpy = &spy;
    spy.before = [&](int call) {
      if (call == 2)
        added = std::make_unique<InstalledClass>(*c.added, c.addedName, "Added between the calls");
    };
    NDeviceClassList list;
    list.Add(OtherClass);
    // Fill reports failure, and OtherClass, added beforehand, stays the only element.
    EXPECT_FALSE(list.Fill(c.className, false));
    EXPECT_EQ(spy.calls, 2);
    EXPECT_TRUE(added);
    EXPECT_EQ(Guids(list), std::vector<GUID>{OtherClass});
  }
}

TEST(NDeviceClassList, AddInterfaceClassesFindsACreatedInterface) {
  const std::wstring interfaceKey = ControlKeyPath(L"DeviceClasses", TestInterface);
  // Deleted first so that before cannot already hold the interface class.
  DeleteMachineKey(interfaceKey);
  NDeviceClassList before;
  before.AddInterfaceClasses();
  EXPECT_EQ(before.IndexOf(TestInterface), -1);
  {
    TestSupport::TestBattery battery;
    HDEVINFO set = SetupDiCreateDeviceInfoList(&TestSupport::BatteryClass, nullptr);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    ASSERT_TRUE(SetupDiOpenDeviceInfoW(set, battery.InstanceId().c_str(), nullptr, 0, &device));
    SP_DEVICE_INTERFACE_DATA created{};
    created.cbSize = sizeof(created);
    EXPECT_TRUE(SetupDiCreateDeviceInterfaceW(set, &device, &TestInterface, nullptr, 0, &created));
    SetupDiDestroyDeviceInfoList(set);

    NDeviceClassList list;
    list.Add(OtherClass);
    list.AddInterfaceClasses();
    EXPECT_EQ(list.At(0), OtherClass); // appended after what the list held
    EXPECT_GT(list.IndexOf(TestInterface), 0);
    // Two more than before: OtherClass and TestInterface.
    EXPECT_EQ(list.Count(), before.Count() + 2);
  }
  // Removes the key the created interface left behind.
  DeleteMachineKey(interfaceKey);
}

// An interface class whose name cannot be read (the key changed during the listing) is passed
// over; the classes after it are still listed.
TEST(NDeviceClassList, AnUnreadableInterfaceClassDoesNotEndTheListing) {
  const std::wstring interfaceKey = ControlKeyPath(L"DeviceClasses", TestInterface);
  {
    TestSupport::TestBattery battery; // at least two interface classes: the prefix's and this one
    battery.AddInterface(TestInterface, nullptr);
    NDeviceClassList all;
    all.AddInterfaceClasses();
    ASSERT_GE(all.Count(), 2u);
    // Failing the enumeration at index 0 and at index 1 checks that both the first entry and a
    // later one are passed over; the expected list is the full one without that index.
    for (long unreadable : {0L, 1L}) {
      SCOPED_TRACE(unreadable);
      RegistryTests::EnumKeySpy spy;
      spy.failIndex = unreadable;
      NDeviceClassList list;
      list.AddInterfaceClasses();
      std::vector<GUID> expected = Guids(all);
      expected.erase(expected.begin() + unreadable);
      EXPECT_EQ(Guids(list), expected);
    }
  }
  DeleteMachineKey(interfaceKey);
}

TEST(NDeviceClassList, IndexResizeAndBounds) {
  NDeviceClassList list;
  EXPECT_EQ(list.IndexOf(GUID{}), -1);
  EXPECT_THROW(list.At(0), std::out_of_range);
  list.Add(TestClass);
  list.Add(OtherClass);
  list.Add(TestClass);
  EXPECT_EQ(list.IndexOf(TestClass), 0); // the first of equal elements
  EXPECT_EQ(list.IndexOf(OtherClass), 1);
  // Resize pads with null GUIDs, so IndexOf(GUID{}) then finds the first padded slot, 3.
  list.Resize(5);
  EXPECT_EQ(list.Count(), 5u);
  EXPECT_EQ(list.At(4), GUID{});
  EXPECT_EQ(list.IndexOf(GUID{}), 3);
  // At returns a reference, so assigning through it changes the stored element that Data shows.
  list.At(4) = OtherClass;
  EXPECT_EQ(list.Data()[4], OtherClass);
  try {
    list.At(list.Count());
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    // The text matches the message MSVC's std::vector::at throws.
    EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
  }
}
