// Driver lists of real devices of the test prefix, built from INF files of the tests' own. The
// calls that crash under Wine (selecting a driver by record, driver install parameters, the
// platform's selection dialog) are scripted through the Setup API table.

#include "native/core/Exception.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/setup/IClassInstallParams.h"
#include "native/setup/IInstallMessageHandler.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDeviceInstallParams.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiDriver.h"
#include "native/setup/NDiDriverDetail.h"
#include "native/setup/NDiDriverInstallParams.h"
#include "native/setup/NDiDrivers.h"
#include "native/setup/NDiRegDriver.h"

#include "tests/registry/RegistrySpies.h"
#include "tests/support/RegistryOverride.h"
#include "tests/support/SetupApiOverride.h"
#include "tests/support/TestDevice.h"
#include "tests/support/TestInf.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::BatteryClass;
using TestSupport::RegistryOverride;
using TestSupport::SetupApiOverride;
using TestSupport::TestDevice;
using TestSupport::TestInf;
using TestSupport::ThrownCode;

namespace {

const wchar_t Description[] = L"Tavrin Test Battery";

// A battery with the hardware ids, opened into a set of the test's own, that finds its drivers in
// one INF.
struct DeviceWithInf {
  // Members are initialized in their declaration order, not the order of this list, so the device
  // is registered and the INF written before the set is created and the element is opened by its
  // instance id. The set takes BatteryClass with no enumerator, and the element is opened with
  // flags 0 and no window.
  DeviceWithInf(const std::vector<std::wstring>& hardwareIds, const std::wstring& infName,
                const std::vector<TestInf::Model>& models)
      : registered(BatteryClass, L"TAVRINDRV", hardwareIds), inf(infName, models),
        set(new NDiDevices(&BatteryClass, nullptr)),
        device(set->OpenDevice(registered.InstanceId().c_str(), 0, nullptr)) {
    // Points the element's driver search at this one INF; the DeviceInstallParamsOfTheListDevice
    // test checks the result: DI_ENUMSINGLEINF set and DriverPath equal to the INF's path.
    inf.UseFor(set->Handle(), device->Data());
  }
  // An installed driver leaves its driver key and a copy of the INF in the system's inf folder.
  ~DeviceWithInf() {
    // The record is read before the key is deleted below, because the copy's name exists only in
    // the driver key; reading it after the deletion would leave the copy behind.
    try {
      TestInf::RemoveInstalledCopy(NDiRegDriver(device.Get(), DICS_FLAG_GLOBAL, 0).infPath);
    } catch (const Exception&) {
      // No driver key: nothing was installed.
    }
    // The result is not checked, so a device that never got a driver key still finishes its
    // teardown.
    SetupDiDeleteDevRegKey(set->Handle(), device->Data(), DICS_FLAG_GLOBAL, 0, DIREG_DRV);
  }

  // Builds the compatible list (false selects it, true the device's class list) and turns a null
  // result into an exception, so a test fails at once instead of dereferencing null.
  NRefPtr<NDiDrivers> CompatibleList() {
    NRefPtr<NDiDrivers> list = device->BuildDriverList(false);
    if (list.IsNull())
      throw std::runtime_error("no compatible driver list");
    return list;
  }

  // The battery-class device with the given hardware ids; its instance id is how the set finds the
  // element.
  TestDevice registered;
  // The INF written from the models; its path is what driver details and install parameters are
  // compared against.
  TestInf inf;
  // The device information set of BatteryClass that holds the element.
  NRefPtr<NDiDevices> set;
  // The element opened from the set; every per-device call in the tests goes through it.
  NRefPtr<NDiDevice> device;
};

// Paths can come back from the platform in a different case from the one the test wrote, so they
// are compared with _wcsicmp.
bool EqualNoCase(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

TEST(NDiDrivers, CompatibleListOfARealDeviceWithDetails) {
  // Only the first model's hardware id is one of the device's, so the second line never joins the
  // list and the count is 1.
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin1.inf",
                        {{Description, L"TAVRIN\\ID1", {L"TAVRIN\\COMPAT1", L"TAVRIN\\COMPAT2"}},
                         {L"Never Matches", L"TAVRIN\\OTHER", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  EXPECT_TRUE(list->IsCompatibleList());
  EXPECT_FALSE(list->IsClassList());
  ASSERT_EQ(list->Count(), 1u);
  // An index past the end gives a null driver rather than an exception.
  EXPECT_TRUE(list->Driver(1).IsNull());

  NRefPtr<NDiDriver> driver = list->Driver(0);
  ASSERT_FALSE(driver.IsNull());
  EXPECT_EQ(driver->Owner(), list.Get());
  EXPECT_EQ(driver->Description(), Description);
  EXPECT_EQ(driver->Data()->cbSize, 1564u);
  EXPECT_EQ(driver->Data()->DriverType, static_cast<DWORD>(SPDIT_COMPATDRIVER));

  NRefPtr<NDiDriverDetail> detail = driver->Detail();
  ASSERT_FALSE(detail.IsNull());
  EXPECT_TRUE(detail->IsValid());
  // The detail names the full path of the fixture's INF, compared without case; the message shows
  // the name on failure.
  EXPECT_TRUE(EqualNoCase(detail->InfFileName(), fixture.inf.Path())) << detail->InfFileName();
  EXPECT_STREQ(detail->SectionName(), TestInf::SectionName);
  EXPECT_STREQ(detail->HardwareId(), L"TAVRIN\\ID1");
  const NRegistryValue ids = detail->CompatibleIds();
  EXPECT_EQ(ids.Type(), static_cast<DWORD>(REG_MULTI_SZ));
  // Each id ends with its own terminator and the literal adds the closing one: 15 + 15 + 1 = 31
  // characters, the whole REG_MULTI_SZ the detail must give back.
  const wchar_t expected[] = L"TAVRIN\\COMPAT1\0TAVRIN\\COMPAT2\0";
  ASSERT_EQ(ids.Size(), sizeof(expected));
  // sizeof(expected) / 2 turns the byte size into a character count, taking wchar_t as two bytes.
  EXPECT_EQ(std::wmemcmp(reinterpret_cast<const wchar_t*>(ids.Data()), expected, sizeof(expected) / 2), 0);

  // A second lookup of index 0 and a fresh detail must compare equal to the first ones, so the
  // comparisons go by content and not by object.
  EXPECT_TRUE(detail->SameAs(*list->Driver(0)->Detail()));
  EXPECT_TRUE(driver->IsSameDriver(*list->Driver(0)));
}

TEST(NDiDrivers, ADriverWithoutCompatibleIdsAndAListWithoutDrivers) {
  // A model line with no compatible ids gives an empty value, not an error.
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin2.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  ASSERT_EQ(list->Count(), 1u);
  EXPECT_TRUE(list->Driver(0)->Detail()->CompatibleIds().IsEmpty());

  // This device's only hardware id appears in no model line, so its list matches nothing.
  DeviceWithInf none({L"TAVRIN\\UNKNOWN"}, L"tavrin3.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> empty = none.device->BuildDriverList(false);
  // An empty list is still a list: BuildDriverList returns it rather than null, and Count, Driver
  // and Find all answer for it.
  ASSERT_FALSE(empty.IsNull());
  EXPECT_EQ(empty->Count(), 0u);
  EXPECT_TRUE(empty->Driver(0).IsNull());
  NDiRegDriver registered;
  registered.driverDesc = Description;
  registered.infPath = L"tavrin3.inf";
  registered.infSection = TestInf::SectionName;
  EXPECT_TRUE(empty->Find(registered).IsNull());
}

TEST(NDiDrivers, BestDriverIsSelectedInstalledAndFoundAgain) {
  DeviceWithInf fixture(
      {L"TAVRIN\\ID1"}, L"tavrin4.inf",
      {{Description, L"TAVRIN\\ID1", {}}, {L"Second Choice", L"TAVRIN\\ID9", {L"TAVRIN\\ID1"}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  ASSERT_EQ(list->Count(), 2u);
  // Nothing is selected until the class installer is asked for the best driver.
  EXPECT_TRUE(list->SelectedDriver().IsNull());

  // The platform's choice is the line that matches by hardware id, so the selection carries the
  // first description.
  ASSERT_TRUE(fixture.device->CallClassInstaller(DIF_SELECTBESTCOMPATDRV, false));
  NRefPtr<NDiDriver> selected = list->SelectedDriver();
  ASSERT_FALSE(selected.IsNull());
  EXPECT_EQ(selected->Description(), Description);
  ASSERT_TRUE(selected->Install());

  // The platform recorded the INF file and section in the driver key. Wine writes no description
  // and no matching id there, which Windows does: the fixture adds them as Windows would.
  NDiRegDriver recorded(fixture.device.Get(), DICS_FLAG_GLOBAL, 0);
  // The key records the INF's file name only, not the full path the detail reports.
  EXPECT_EQ(recorded.infPath, L"tavrin4.inf");
  EXPECT_EQ(recorded.infSection, TestInf::SectionName);
  {
    // The block keeps the writable driver key to the two writes, before the key is read again
    // below.
    HKEY key = fixture.device->OpenDriverKey(KEY_SET_VALUE, DICS_FLAG_GLOBAL, 0);
    NRegistryKey driverKey(key);
    ASSERT_TRUE(driverKey.SetString(NDiRegDriver::DriverDescValue, Description));
    // The matching id is written in lower case so the checks below only pass if the comparison
    // ignores case.
    ASSERT_TRUE(driverKey.SetString(NDiRegDriver::MatchingDeviceIdValue, L"tavrin\\id1"));
  }
  const NDiRegDriver installed(fixture.device.Get(), DICS_FLAG_GLOBAL, 0);
  NRefPtr<NDiDriver> first = list->Driver(0);
  NRefPtr<NDiDriver> second = list->Driver(1);
  // The second driver differs in description, so only the first matches the record; IsInstalled,
  // FindInstalled and Find must all agree on that.
  EXPECT_TRUE(installed.Matches(NDiRegDriver(first.Get())));
  EXPECT_FALSE(installed.Matches(NDiRegDriver(second.Get())));
  EXPECT_TRUE(first->IsInstalled(DICS_FLAG_GLOBAL, 0));
  EXPECT_FALSE(second->IsInstalled(DICS_FLAG_GLOBAL, 0));
  NRefPtr<NDiDriver> found = list->FindInstalled(DICS_FLAG_GLOBAL, 0);
  ASSERT_FALSE(found.IsNull());
  EXPECT_TRUE(found->IsSameDriver(*first));
  found = list->Find(installed);
  ASSERT_FALSE(found.IsNull());
  EXPECT_TRUE(found->IsSameDriver(*first));
}

// Wine's installation never asks the install-message handler. These entries do what the platform
// does when it commits an installation's file queue: they ask the handler stored in the device's
// install parameters whether to start, note the answer, and stop when it is 0.
std::vector<UINT> deliveredAnswers;

// Reads the device's install parameters; when the read fails or no handler is stored, the
// installation goes on as if the queue had started. Otherwise the handler gets
// SPFILENOTIFY_STARTQUEUE with both parameters 0, its answer is appended to deliveredAnswers, and
// an answer of 0 makes the whole call return FALSE as a stopped installation does.
BOOL DeliverStartQueue(HDEVINFO set, PSP_DEVINFO_DATA device) {
  SP_DEVINSTALL_PARAMS_W params{};
  params.cbSize = sizeof(params);
  if (!SetupDiGetDeviceInstallParamsW(set, device, &params) || !params.InstallMsgHandler)
    return TRUE;
  const UINT answer =
      params.InstallMsgHandler(params.InstallMsgHandlerContext, SPFILENOTIFY_STARTQUEUE, 0, 0);
  deliveredAnswers.push_back(answer);
  return answer != 0;
}

// Has the signature of SetupDiInstallDevice so it can take that entry in the Setup API table.
BOOL WINAPI DeliveringInstallDevice(HDEVINFO set, PSP_DEVINFO_DATA device) {
  return DeliverStartQueue(set, device);
}

// The installer function is ignored: every class-installer call delivers the same start-queue
// message.
BOOL WINAPI DeliveringCallClassInstaller(DI_FUNCTION, HDEVINFO set, PSP_DEVINFO_DATA device) {
  return DeliverStartQueue(set, device);
}

// A handler of the device's install messages that answers, or throws.
struct AnsweringHandler : IInstallMessageHandler {
  // The notification is recorded before any throw, so the count includes the calls that failed.
  unsigned OnMessage(unsigned notification, std::uintptr_t, std::uintptr_t) override {
    notifications.push_back(notification);
    if (throws)
      throw std::runtime_error("handler failed");
    return TRUE;
  }
  // Each notification received, in order, throwing calls included.
  std::vector<unsigned> notifications;
  // When true, every message throws instead of answering.
  bool throws = false;
};

// The text of the std::runtime_error an operation throws, or empty text.
template <class Operation> std::string RuntimeError(Operation operation) {
  // Exceptions of any other type pass through; an operation that does not throw gives empty text,
  // which never equals an expected message.
  try {
    operation();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return std::string();
}

TEST(NDiDrivers, AnExceptionOfTheMessageHandlerComesOutOfTheInstallation) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin17.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDriver> driver = fixture.CompatibleList()->Driver(0);
  ASSERT_FALSE(driver.IsNull());
  AnsweringHandler handler;
  NRefPtr<NDiDeviceInstallParams> params = fixture.device->InstallParams();
  // The handler goes into the parameter record; Set then writes the record to the platform, where
  // DeliverStartQueue finds it.
  params->SetMessageHandler(&handler);
  ASSERT_TRUE(params->Set());
  // The table override is created after the handler is stored, so only the installation calls
  // below run through the delivering entries.
  SetupApiOverride table;
  table.Table().SetupDiInstallDevice = &DeliveringInstallDevice;
  table.Table().SetupDiCallClassInstaller = &DeliveringCallClassInstaller;
  deliveredAnswers.clear();

  EXPECT_TRUE(driver->Install());
  EXPECT_TRUE(fixture.device->CallClassInstaller(DIF_INSTALLDEVICE, false));
  // One start-queue message per call, each answered TRUE by the handler.
  EXPECT_EQ(deliveredAnswers, (std::vector<UINT>{TRUE, TRUE}));

  // Installing the driver, and the installer function that does it, quiet or not: the platform is
  // told to stop, and the handler's exception comes out once the platform has returned.
  handler.throws = true;
  deliveredAnswers.clear();
  // Each call throws; RuntimeError catches the exception so the remaining calls still run.
  EXPECT_EQ(RuntimeError([&] { driver->Install(); }), "handler failed");
  // The quiet flag does not swallow a handler's exception; the same text comes out as from the
  // non-quiet call.
  EXPECT_EQ(RuntimeError([&] { fixture.device->CallClassInstaller(DIF_INSTALLDEVICE, true); }),
            "handler failed");
  EXPECT_EQ(RuntimeError([&] { driver->CallClassInstaller(DIF_INSTALLDEVICE, false); }), "handler failed");
  // A throwing handler reaches the platform as FILEOP_ABORT, once per call, before its exception
  // comes out.
  EXPECT_EQ(deliveredAnswers, (std::vector<UINT>{FILEOP_ABORT, FILEOP_ABORT, FILEOP_ABORT}));
  // Two answered messages and three throwing ones: 2 + 3 = 5.
  EXPECT_EQ(handler.notifications.size(), 5u);

  // The exception went with the call it came from.
  handler.throws = false;
  // A new installation succeeds, so no exception was left pending to come out of a later call.
  EXPECT_TRUE(driver->Install());
}

TEST(NDiDrivers, FindInstalledNeedsADriverKey) {
  // Nothing is installed here, so the device has no driver key.
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin5.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  // Both questions need the driver key, and without one they throw rather than answer no.
  EXPECT_NE(ThrownCode([&] { list->FindInstalled(DICS_FLAG_GLOBAL, 0); }), 0);
  EXPECT_NE(ThrownCode([&] { list->Driver(0)->IsInstalled(DICS_FLAG_GLOBAL, 0); }), 0);
}

// Wine's detail call reports, for every driver of one description, the hardware id of the first
// INF line with that description. The detail of the driver given here gets its own id back.
struct DetailFix {
  // The Reserved field of the one driver record whose detail is corrected.
  ULONG_PTR reserved = 0;
  // The hardware id written into that record's detail.
  std::wstring hardwareId;
} detailFix;
// Counts the driver enumeration calls made through the table.
int enumCalls = 0;

BOOL WINAPI FixedDriverDetail(HDEVINFO set, PSP_DEVINFO_DATA device, PSP_DRVINFO_DATA_W driver,
                              PSP_DRVINFO_DETAIL_DATA_W detail, DWORD size, PDWORD required) {
  // The platform call runs first, so size queries and failures reach the caller unchanged.
  if (!SetupDiGetDriverInfoDetailW(set, device, driver, detail, size, required))
    return FALSE;
  // Only a filled detail of the remembered record is corrected; a size query passes no detail
  // buffer.
  if (detail && driver->Reserved == detailFix.reserved)
    std::wcscpy(detail->HardwareID, detailFix.hardwareId.c_str());
  return TRUE;
}

BOOL WINAPI CountedEnumDriverInfo(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD type, DWORD index,
                                  PSP_DRVINFO_DATA_W driver) {
  // Each call is counted before it is forwarded.
  ++enumCalls;
  return SetupDiEnumDriverInfoW(set, device, type, index, driver);
}

TEST(NDiDrivers, FindChoosesAmongDriversOfOneDescriptionFileAndSection) {
  DeviceWithInf fixture({L"TAVRIN\\ID1", L"TAVRIN\\ID2"}, L"oem3.inf",
                        {{Description, L"TAVRIN\\ID1", {}}, {Description, L"TAVRIN\\ID2", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  ASSERT_EQ(list->Count(), 2u);
  NRefPtr<NDiDriver> first = list->Driver(0);
  NRefPtr<NDiDriver> second = list->Driver(1);
  SetupApiOverride table;
  // The second driver is remembered by its Reserved field before the corrected detail entry is
  // installed.
  detailFix.reserved = second->Data()->Reserved;
  detailFix.hardwareId = L"TAVRIN\\ID2";
  table.Table().SetupDiGetDriverInfoDetailW = &FixedDriverDetail;
  table.Table().SetupDiEnumDriverInfoW = &CountedEnumDriverInfo;

  struct Case {
    const wchar_t* description;
    const wchar_t* infPath;
    const wchar_t* section;
    const wchar_t* matchingId;
    int expected; // 0 first, 1 second, -1 none
  };
  const Case cases[] = {
      {Description, L"OEM3.INF", L"tavrininstall", L"TAVRIN\\ID2", 1},
      {Description, L"oem3.inf", TestInf::SectionName, L"tavrin\\id1", 0},
      {Description, L"oem3.inf", TestInf::SectionName, L"", 0},
      {Description, L"oem3.inf", TestInf::SectionName, L"TAVRIN\\NEITHER", 0},
      {L"Another Description", L"oem3.inf", TestInf::SectionName, L"", -1},
      {Description, L"oem4.inf", TestInf::SectionName, L"", -1},
      {Description, L"oem3.inf", L"OtherSection", L"", -1},
  };
  for (const Case& c : cases) {
    // Shows the INF name and matching id of the failing case.
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.infPath)) << " "
                                    << testing::PrintToString(std::wstring(c.matchingId)));
    NDiRegDriver registered;
    registered.driverDesc = c.description;
    registered.infPath = c.infPath;
    registered.infSection = c.section;
    registered.matchingDeviceId = c.matchingId;
    NRefPtr<NDiDriver> found = list->Find(registered);
    if (c.expected < 0) {
      EXPECT_TRUE(found.IsNull());
      continue;
    }
    ASSERT_FALSE(found.IsNull());
    EXPECT_TRUE(found->IsSameDriver(c.expected == 0 ? *first : *second));
  }

  // Without INF file or section the list is not even enumerated.
  enumCalls = 0;
  // missing 0 sets only the section and leaves the INF file empty; missing 1 sets only the INF
  // file and leaves the section empty.
  for (int missing = 0; missing < 2; ++missing) {
    NDiRegDriver registered;
    registered.driverDesc = Description;
    (missing ? registered.infPath : registered.infSection) = L"x";
    EXPECT_TRUE(list->Find(registered).IsNull());
  }
  // Find returned null for both records without enumerating the list once.
  EXPECT_EQ(enumCalls, 0);
}

TEST(NDiDrivers, ClassListsFailUnderThisPlatform) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin6.inf", {{Description, L"TAVRIN\\ID1", {}}});
  // A class list of the whole set is refused by the platform here, and the builder throws that
  // failure's code.
  EXPECT_EQ(ThrownCode([&] { fixture.set->BuildDriverList(); }), static_cast<long>(0x80070078));
  // The device's own class list reports the same refusal as null instead of an exception.
  EXPECT_TRUE(fixture.device->BuildDriverList(true).IsNull());
}

// Scripted answers for the entries that crash under Wine.
struct SelectionScript {
  // Copies of the driver records passed to SetupDiSetSelectedDriverW; a null record is stored
  // zero-filled, so its cbSize of 0 marks it.
  std::vector<SP_DRVINFO_DATA_V2_W> selected; // copies of the records passed; cbSize 0 for null
  // The device data pointer of every scripted selection call.
  std::vector<SP_DEVINFO_DATA*> devices;
  // The value every scripted entry returns; the parameter read also fails when it is FALSE.
  BOOL answer = TRUE;
  // The number of SetupDiSelectDevice calls.
  int selectDeviceCalls = 0;
  // The record handed out by a successful parameter read.
  SP_DRVINSTALL_PARAMS installParams{};
  // Every record passed to the parameter write.
  std::vector<SP_DRVINSTALL_PARAMS> written;
  // The driver pointer of every parameter read and write.
  std::vector<PSP_DRVINFO_DATA_W> paramsDrivers;
} selection;

BOOL WINAPI ScriptedSetSelectedDriver(HDEVINFO, PSP_DEVINFO_DATA device, PSP_DRVINFO_DATA_W driver) {
  SP_DRVINFO_DATA_V2_W copy{};
  // A record of the full V2 size is copied, so all three texts can be checked afterwards.
  if (driver)
    std::memcpy(&copy, driver, sizeof(copy));
  selection.selected.push_back(copy);
  selection.devices.push_back(device);
  return selection.answer;
}

BOOL WINAPI ScriptedSelectDevice(HDEVINFO, PSP_DEVINFO_DATA device) {
  ++selection.selectDeviceCalls;
  selection.devices.push_back(device);
  return selection.answer;
}

BOOL WINAPI ScriptedGetDriverInstallParams(HDEVINFO, PSP_DEVINFO_DATA, PSP_DRVINFO_DATA_W driver,
                                           PSP_DRVINSTALL_PARAMS params) {
  selection.paramsDrivers.push_back(driver);
  // A record of the wrong size, or a scripted failure, leaves the caller's record as it was.
  if (params->cbSize != sizeof(SP_DRVINSTALL_PARAMS) || !selection.answer)
    return FALSE;
  *params = selection.installParams;
  return TRUE;
}

BOOL WINAPI ScriptedSetDriverInstallParams(HDEVINFO, PSP_DEVINFO_DATA, PSP_DRVINFO_DATA_W driver,
                                           PSP_DRVINSTALL_PARAMS params) {
  selection.paramsDrivers.push_back(driver);
  // A copy is kept, so later changes to the caller's record do not alter what was written.
  selection.written.push_back(*params);
  return selection.answer;
}

class ScriptedSelection : public SetupApiOverride {
public:
  ScriptedSelection() {
    // Resets the shared script before the entries are installed, so each test starts from TRUE
    // answers and empty records.
    selection = SelectionScript();
    Table().SetupDiSetSelectedDriverW = &ScriptedSetSelectedDriver;
    Table().SetupDiSelectDevice = &ScriptedSelectDevice;
    Table().SetupDiGetDriverInstallParamsW = &ScriptedGetDriverInstallParams;
    Table().SetupDiSetDriverInstallParamsW = &ScriptedSetDriverInstallParams;
  }
};

TEST(NDiDrivers, SelectionCallsPassTheDriverOrNothing) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin7.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  NRefPtr<NDiDriver> driver = list->Driver(0);
  ScriptedSelection scripted;
  // Select passes the driver's record; Deselect and ClearSelection pass none.
  EXPECT_TRUE(driver->Select());
  EXPECT_TRUE(driver->Deselect());
  EXPECT_TRUE(list->ClearSelection());
  selection.answer = FALSE;
  EXPECT_FALSE(driver->Select());
  EXPECT_FALSE(list->ClearSelection());
  // Five calls: select, deselect and clear that succeed, then a failing select and a failing
  // clear.
  ASSERT_EQ(selection.selected.size(), 5u);
  EXPECT_EQ(selection.selected[0].Reserved, driver->Data()->Reserved);
  EXPECT_STREQ(selection.selected[0].Description, Description);
  EXPECT_EQ(selection.selected[1].cbSize, 0u);
  EXPECT_EQ(selection.selected[2].cbSize, 0u);
  // Every call was made for the list's own device, never for the set alone.
  for (SP_DEVINFO_DATA* device : selection.devices)
    EXPECT_EQ(device, fixture.device->Data());
}

TEST(NDiDrivers, SelectByDescriptionAsksThePlatformToSearchByText) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin8.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  // The platform's selection is made first, because the scripted entry below records the request
  // but changes no selection.
  ASSERT_TRUE(fixture.device->CallClassInstaller(DIF_SELECTBESTCOMPATDRV, false));
  ScriptedSelection scripted;
  // 300 characters, more than the record's description array can hold.
  const std::wstring longText(300, L'd');
  NRefPtr<NDiDriver> chosen = list->SelectByDescription(longText.c_str(), L"Tavrin Tests");
  ASSERT_FALSE(chosen.IsNull());
  // The result is the selection the platform holds, not a driver built from the text that was
  // passed.
  EXPECT_EQ(chosen->Description(), Description); // the selection the platform holds
  ASSERT_EQ(selection.selected.size(), 1u);
  const SP_DRVINFO_DATA_V2_W& wanted = selection.selected[0];
  EXPECT_EQ(wanted.cbSize, 1564u);
  EXPECT_EQ(wanted.DriverType, static_cast<DWORD>(SPDIT_COMPATDRIVER));
  // The search record names no particular list entry: Reserved is 0 and only the texts describe
  // the wanted driver.
  EXPECT_EQ(wanted.Reserved, 0u);
  // The text is cut to 255 characters to fit the array with its terminator.
  EXPECT_EQ(std::wstring(wanted.Description), longText.substr(0, 255));
  EXPECT_STREQ(wanted.ProviderName, L"Tavrin Tests");
  EXPECT_STREQ(wanted.MfgName, L"");

  // Null texts are passed as empty ones; with the platform's answer TRUE and a selection held, a
  // driver still comes back.
  EXPECT_FALSE(list->SelectByDescription(nullptr, L"").IsNull());
  EXPECT_STREQ(selection.selected[1].Description, L"");
  EXPECT_STREQ(selection.selected[1].ProviderName, L"");
  selection.answer = FALSE;
  // A refusal by the platform gives a null driver.
  EXPECT_TRUE(list->SelectByDescription(Description, nullptr).IsNull());
}

TEST(NDiDrivers, SelectInteractivelyUsesThePlatformSelection) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin9.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  ScriptedSelection scripted;
  // Nothing is selected yet: the platform's answer alone is not enough.
  EXPECT_TRUE(list->SelectInteractively().IsNull());
  ASSERT_TRUE(fixture.device->CallClassInstaller(DIF_SELECTBESTCOMPATDRV, false));
  // After the best driver is selected, the same scripted answer returns that selection.
  NRefPtr<NDiDriver> chosen = list->SelectInteractively();
  ASSERT_FALSE(chosen.IsNull());
  EXPECT_EQ(chosen->Description(), Description);
  selection.answer = FALSE;
  EXPECT_TRUE(list->SelectInteractively().IsNull());
  // Each of the three calls asked the platform once, the failing ones included.
  EXPECT_EQ(selection.selectDeviceCalls, 3);
}

TEST(NDiDriverInstallParams, ReadAtConstructionAndWrittenBySet) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin10.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDriver> driver = fixture.CompatibleList()->Driver(0);
  ScriptedSelection scripted;
  // A rank of 0x2000 and the bad-driver flag, so the reads below can tell that the constructor
  // fetched this record.
  selection.installParams = SP_DRVINSTALL_PARAMS{sizeof(SP_DRVINSTALL_PARAMS), 0x2000, DNF_BAD_DRIVER, 0, 0};
  NRefPtr<NDiDriverInstallParams> params = new NDiDriverInstallParams(driver.Get());
  EXPECT_EQ(params->Rank(), 0x2000u);
  EXPECT_EQ(params->Flags(), static_cast<DWORD>(DNF_BAD_DRIVER));
  // Params() gives the record itself; Set writes the changed rank.
  params->Params().Rank = 7;
  EXPECT_TRUE(params->Set());
  ASSERT_EQ(selection.written.size(), 1u);
  // The record is written with the size the constructor gave it.
  EXPECT_EQ(selection.written[0].cbSize, 20u);
  EXPECT_EQ(selection.written[0].Rank, 7u);
  // Every read and write named the driver's own record.
  for (PSP_DRVINFO_DATA_W passed : selection.paramsDrivers)
    EXPECT_EQ(passed, driver->Data());

  // A failing read leaves the record holding only its size.
  selection.answer = FALSE;
  // The failing read leaves the caller's record untouched, so whatever the script holds is never
  // copied.
  selection.installParams = SP_DRVINSTALL_PARAMS{};
  NRefPtr<NDiDriverInstallParams> unread = new NDiDriverInstallParams(driver.Get());
  // The constructor had already set the size and zeroed the rest before the failed read.
  EXPECT_EQ(unread->Params().cbSize, 20u);
  EXPECT_EQ(unread->Rank(), 0u);
}

// SetupDiDestroyDriverInfoList for real (it fails under Wine), counted.
int destroyCalls = 0;
// The result of the last real destroy call.
BOOL destroyAnswer = FALSE;
BOOL WINAPI CountedDestroyDriverInfoList(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD type) {
  ++destroyCalls;
  // The call is forwarded, so the platform's list is really destroyed whenever the platform allows
  // it.
  destroyAnswer = SetupDiDestroyDriverInfoList(set, device, type);
  return destroyAnswer;
}

// Counts the destroy calls from 0 for the length of a test; other entries may be scripted too.
class CountedDestroys : public SetupApiOverride {
public:
  CountedDestroys() {
    Table().SetupDiDestroyDriverInfoList = &CountedDestroyDriverInfoList;
    // The count is reset after the entry is installed, so only destroys made during the test are
    // counted.
    destroyCalls = 0;
  }
};

TEST(NDiDrivers, AFailingDestroyStaysInsideTheDestructor) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin11.inf", {{Description, L"TAVRIN\\ID1", {}}});
  CountedDestroys table;
  {
    NRefPtr<NDiDrivers> list = fixture.CompatibleList();
    NRefPtr<NDiDriver> driver = list->Driver(0);
    // Dropping the list's last direct reference must not destroy it while a driver of it is still
    // held.
    list = nullptr;
    // The driver keeps its list alive.
    EXPECT_EQ(destroyCalls, 0);
    EXPECT_EQ(driver->Description(), Description);
  }
  // Releasing the driver at the end of the block releases the list, which destroys the platform's
  // list once.
  EXPECT_EQ(destroyCalls, 1);
  // The destroy failed, yet the test ran on: the failure never left the destructor.
  EXPECT_FALSE(destroyAnswer);
}

// The platform holds one driver list per device element and type: however often it is asked for,
// one object owns it and destroys it once.
TEST(NDiDrivers, OneObjectOwnsADevicesList) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin19.inf", {{Description, L"TAVRIN\\ID1", {}}});
  CountedDestroys table;
  {
    NRefPtr<NDiDrivers> list = fixture.CompatibleList();
    // The same element through a second device object of the set.
    NRefPtr<NDiDevice> again =
        fixture.set->Device(fixture.set->IndexOf(fixture.registered.InstanceId().c_str()));
    ASSERT_FALSE(again.IsNull());
    ASSERT_NE(again.Get(), fixture.device.Get());
    NRefPtr<NDiDrivers> second = again->BuildDriverList(false);
    NRefPtr<NDiDrivers> third = fixture.device->BuildDriverList(false);
    // Building through either device object hands out the object already holding the list rather
    // than building a second owner.
    EXPECT_EQ(second.Get(), list.Get());
    EXPECT_EQ(third.Get(), list.Get());
    EXPECT_EQ(list->Count(), 1u);
    list = nullptr;
    second = nullptr;
    // The third reference alone keeps the list alive and usable.
    EXPECT_EQ(destroyCalls, 0); // still held
    EXPECT_EQ(third->Count(), 1u);
    ASSERT_FALSE(third->Driver(0).IsNull());
  }
  // Releasing the last holder destroys the list exactly once.
  EXPECT_EQ(destroyCalls, 1);
  // Once the owner is gone, the list is built and owned afresh. (Wine's destroy keeps the old
  // drivers, so the new list holds them as well.)
  NRefPtr<NDiDrivers> rebuilt = fixture.CompatibleList();
  EXPECT_FALSE(rebuilt->Driver(0).IsNull());
  rebuilt = nullptr;
  // The rebuilt list has a new owner of its own, which destroys it on release: a second destroy in
  // all.
  EXPECT_EQ(destroyCalls, 2);
}

// A driver enumeration that fails at once with enumFailure (ERROR_NO_MORE_ITEMS: an empty list),
// noting the device data it was asked for.
std::vector<SP_DEVINFO_DATA*> enumeratedDevices;
// Later tests set this value again before relying on it, because a test may leave it changed.
DWORD enumFailure = ERROR_NO_MORE_ITEMS;
BOOL WINAPI FailingEnumDriverInfo(HDEVINFO, PSP_DEVINFO_DATA device, DWORD, DWORD, PSP_DRVINFO_DATA_W) {
  // The device data is recorded before failing, so a test can see which element the enumeration
  // asked for.
  enumeratedDevices.push_back(device);
  SetLastError(enumFailure);
  return FALSE;
}

TEST(NDiDrivers, AListThatCannotBeCountedIsDestroyed) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin18.inf", {{Description, L"TAVRIN\\ID1", {}}});
  CountedDestroys table;
  table.Table().SetupDiEnumDriverInfoW = &FailingEnumDriverInfo;
  // Any failure other than ERROR_NO_MORE_ITEMS means the list cannot be counted.
  enumFailure = ERROR_INVALID_PARAMETER;
  // The enumeration's error comes out as the code paired with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(ThrownCode([&] { fixture.device->BuildDriverList(false); }), static_cast<long>(0x80070057));
  // The platform built the list; no object took it, so the failed construction destroyed it.
  EXPECT_EQ(destroyCalls, 1);
}

// A driver record whose three texts fill their arrays to the last character, without terminator.
BOOL WINAPI UnterminatedEnumDriverInfo(HDEVINFO, PSP_DEVINFO_DATA, DWORD type, DWORD index,
                                       PSP_DRVINFO_DATA_W driver) {
  // Only index 0 exists, so the list seems to hold exactly one driver.
  if (index > 0) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  // The caller's record is filled as the V2 layout, which includes the three texts.
  auto* record = reinterpret_cast<SP_DRVINFO_DATA_V2_W*>(driver);
  record->DriverType = type;
  // Each text fills all LINE_LEN characters, so the array's end is its only boundary.
  std::wmemset(record->Description, L'D', LINE_LEN);
  std::wmemset(record->MfgName, L'M', LINE_LEN);
  std::wmemset(record->ProviderName, L'P', LINE_LEN);
  return TRUE;
}

TEST(NDiDriver, DescriptionEndsWithItsArray) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin20.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> list = fixture.CompatibleList();
  SetupApiOverride table;
  // The override comes after the list was built, so the real list exists and only the lookup below
  // reads the crafted record.
  table.Table().SetupDiEnumDriverInfoW = &UnterminatedEnumDriverInfo;
  NRefPtr<NDiDriver> driver = list->Driver(0);
  ASSERT_FALSE(driver.IsNull());
  // The description stops at the end of its array: exactly LINE_LEN characters, nothing read past
  // it.
  EXPECT_EQ(driver->Description(), std::wstring(LINE_LEN, L'D'));
}

TEST(NDiDrivers, DriverClassInstallerCallsPassTheListDevice) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin12.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDriver> driver = fixture.CompatibleList()->Driver(0);
  // The driver's class-installer calls name the list's device, so the platform can choose its best
  // driver.
  EXPECT_TRUE(driver->CallClassInstaller(DIF_SELECTBESTCOMPATDRV, false));
  // With the quiet flag a failure comes back as false.
  EXPECT_FALSE(driver->CallClassInstaller(DIF_PROPERTYCHANGE, true));
  // Without the quiet flag the same failure throws with the platform's code.
  EXPECT_EQ(ThrownCode([&] { driver->CallClassInstaller(DIF_PROPERTYCHANGE, false); }),
            static_cast<long>(0x800F020E));
  // Wine stores no class-install parameters.
  EXPECT_NE(ThrownCode([&] {
              // The remove parameters are global with profile 0; applying them fails and throws.
              driver->ApplyClassInstallParams(NDiRemoveDeviceParams(DI_REMOVEDEVICE_GLOBAL, 0), true);
            }),
            0);
}

// A detail record as a faulty or hostile platform might fill it: texts without terminators, and
// compatible ids said to lie far beyond the record.
struct CraftedDetail {
  // What the size query reports: the fixed record plus room for ten more characters.
  DWORD required = sizeof(SP_DRVINFO_DETAIL_DATA_W) + 10 * sizeof(wchar_t);
  // The error the size query sets; ERROR_INSUFFICIENT_BUFFER is the one that lets the caller go on
  // to the fill.
  DWORD sizeError = ERROR_INSUFFICIENT_BUFFER;
  // Whether the fill call succeeds.
  bool fillSucceeds = true;
  // The error set by a failing fill.
  DWORD fillError = ERROR_SUCCESS;
  // Claimed offset of the compatible ids.
  DWORD compatOffset = 3;
  // Claimed length of the compatible ids, far past the record's end.
  DWORD compatLength = 1000;
} crafted;

BOOL WINAPI CraftedDriverDetail(HDEVINFO, PSP_DEVINFO_DATA, PSP_DRVINFO_DATA_W,
                                PSP_DRVINFO_DETAIL_DATA_W detail, DWORD size, PDWORD required) {
  // A size query passes no record: it gets the scripted size and error.
  if (!detail) {
    *required = crafted.required;
    SetLastError(crafted.sizeError);
    return FALSE;
  }
  if (!crafted.fillSucceeds) {
    SetLastError(crafted.fillError);
    return FALSE;
  }
  // Every character of the record, up to the size given, is a letter.
  auto* bytes = reinterpret_cast<BYTE*>(detail);
  // The letters start at SectionName; the fields before it keep the values the caller gave.
  const std::size_t texts = offsetof(SP_DRVINFO_DETAIL_DATA_W, SectionName);
  // The loop stops once a whole wchar_t no longer fits in the given size, so an odd size never
  // gets half a character written.
  for (std::size_t at = texts; at + sizeof(wchar_t) <= size; at += sizeof(wchar_t))
    *reinterpret_cast<wchar_t*>(bytes + at) = L'A';
  // The ids' position is set after the fill and lies before SectionName, so the letters never
  // overwrite it.
  detail->CompatIDsOffset = crafted.compatOffset;
  detail->CompatIDsLength = crafted.compatLength;
  return TRUE;
}

TEST(NDiDriverDetail, UnterminatedTextsAndIdsOutsideTheRecordAreNotReadPastIt) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin15.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDriver> driver = fixture.CompatibleList()->Driver(0);
  SetupApiOverride table;
  table.Table().SetupDiGetDriverInfoDetailW = &CraftedDriverDetail;

  crafted = CraftedDetail();
  NRefPtr<NDiDriverDetail> detail = driver->Detail();
  ASSERT_FALSE(detail.IsNull());
  // An unterminated text is cut to the array's size less one, leaving room for a terminator.
  EXPECT_EQ(std::wcslen(detail->SectionName()), static_cast<std::size_t>(LINE_LEN - 1));
  EXPECT_EQ(std::wcslen(detail->InfFileName()), static_cast<std::size_t>(MAX_PATH - 1));
  // The hardware id runs to the record's end: its one fixed character and the ten characters of
  // extra room.
  EXPECT_EQ(std::wstring(detail->HardwareId()), std::wstring(11, L'A')); // the fixed character and ten more
  // Ids said to lie past the record are dropped whole, not read up to the end of the buffer.
  EXPECT_TRUE(detail->CompatibleIds().IsEmpty());
  // Ids that do lie inside the record are read.
  crafted.compatLength = 5;
  const NRegistryValue ids = driver->Detail()->CompatibleIds();
  // Offset 3 plus length 5 ends within the eleven characters of hardware-id room, so all five
  // characters are kept.
  EXPECT_EQ(ids.Size(), 5 * sizeof(wchar_t));
  // A record shorter than the fixed part is read into room for the fixed part.
  crafted.required = 8;
  // A size of 8 bytes is raised to the fixed record, whose single hardware-id character is filled.
  EXPECT_EQ(std::wstring(driver->Detail()->HardwareId()), L"A");

  struct Failure {
    DWORD sizeError;
    bool fillSucceeds;
    DWORD fillError;
    long code;
  };
  const Failure failures[] = {
      {ERROR_INVALID_HANDLE, true, ERROR_SUCCESS, static_cast<long>(0x80070006)},
      {ERROR_INSUFFICIENT_BUFFER, false, 0xE0000203, static_cast<long>(0x800F0203)},
      {ERROR_INSUFFICIENT_BUFFER, false, ERROR_SUCCESS, static_cast<long>(E_FAIL)},
  };
  // A size no record has is refused before anything is allocated.
  crafted = CraftedDetail();
  // The largest size a DWORD can hold, which no record has.
  crafted.required = 0xFFFFFFFF;
  EXPECT_EQ(ThrownCode([&] { driver->Detail(); }), static_cast<long>(0x8007000D));
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.code);
    // Each case starts from the default script, so only its three fields differ.
    crafted = CraftedDetail();
    crafted.sizeError = f.sizeError;
    crafted.fillSucceeds = f.fillSucceeds;
    crafted.fillError = f.fillError;
    EXPECT_EQ(ThrownCode([&] { driver->Detail(); }), f.code);
  }
}

// Class lists fail under Wine: a scripted class list of the set stands in, holding the device's
// compatible drivers (their records and details come from the device's real list).
struct StandInClassList {
  // The device whose compatible list the set-wide class enumeration replays.
  SP_DEVINFO_DATA* device = nullptr;
} standIn;

BOOL WINAPI StandInEnumDriverInfo(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD type, DWORD index,
                                  PSP_DRVINFO_DATA_W driver) {
  // A set-wide query for class drivers reads the remembered device's compatible list at the same
  // index; every other query goes to the platform unchanged.
  if (!device && type == SPDIT_CLASSDRIVER)
    return SetupDiEnumDriverInfoW(set, standIn.device, SPDIT_COMPATDRIVER, index, driver);
  return SetupDiEnumDriverInfoW(set, device, type, index, driver);
}

// Wine builds no class lists: the build succeeds and leaves the list to the scripted enumeration.
BOOL WINAPI StandInBuildDriverInfoList(HDEVINFO, PSP_DEVINFO_DATA, DWORD) { return TRUE; }

BOOL WINAPI StandInDriverDetail(HDEVINFO set, PSP_DEVINFO_DATA device, PSP_DRVINFO_DATA_W driver,
                                PSP_DRVINFO_DETAIL_DATA_W detail, DWORD size, PDWORD required) {
  // A detail asked for a set-wide record reads through the remembered device, whose list the
  // records came from.
  return SetupDiGetDriverInfoDetailW(set, device ? device : standIn.device, driver, detail, size, required);
}

TEST(NDiDrivers, AClassDriverIsInstalledWhenADeviceOfTheSetRecordsIt) {
  DeviceWithInf fixture(
      {L"TAVRIN\\ID1"}, L"tavrin16.inf",
      {{Description, L"TAVRIN\\ID1", {}}, {L"Second Choice", L"TAVRIN\\ID9", {L"TAVRIN\\ID1"}}});
  NRefPtr<NDiDrivers> compatible = fixture.CompatibleList();
  ASSERT_TRUE(fixture.device->CallClassInstaller(DIF_SELECTBESTCOMPATDRV, false));
  // Installing the best driver gives the device a driver key that names the INF and its section.
  ASSERT_TRUE(compatible->SelectedDriver()->Install());
  {
    NRegistryKey driverKey(fixture.device->OpenDriverKey(KEY_SET_VALUE, DICS_FLAG_GLOBAL, 0));
    // The description is written so the driver key can be matched against a driver of the list.
    ASSERT_TRUE(driverKey.SetString(NDiRegDriver::DriverDescValue, Description));
  }
  SetupApiOverride table;
  standIn.device = fixture.device->Data();
  table.Table().SetupDiEnumDriverInfoW = &StandInEnumDriverInfo;
  table.Table().SetupDiGetDriverInfoDetailW = &StandInDriverDetail;
  table.Table().SetupDiBuildDriverInfoList = &StandInBuildDriverInfoList;
  // A set-wide class list: the build is scripted to succeed and its entries come from the device's
  // list.
  NRefPtr<NDiDrivers> classList = fixture.set->BuildDriverList();
  ASSERT_EQ(classList->Count(), 2u);
  // A class driver counts as installed when a device of the set records it, so the first driver is
  // installed and the second is not.
  EXPECT_TRUE(classList->Driver(0)->IsInstalled(DICS_FLAG_GLOBAL, 0));
  EXPECT_FALSE(classList->Driver(1)->IsInstalled(DICS_FLAG_GLOBAL, 0));
  // A class list belongs to no single device, so FindInstalled finds nothing even though one of
  // its drivers is installed.
  EXPECT_TRUE(classList->FindInstalled(DICS_FLAG_GLOBAL, 0).IsNull());
}

// A class list the platform cannot build, made over a set whose enumeration is scripted empty.
TEST(NDiDrivers, AClassListHasNoInstalledDriverAndUsesTheSetParameters) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin14.inf", {{Description, L"TAVRIN\\ID1", {}}});
  SetupApiOverride table;
  table.Table().SetupDiEnumDriverInfoW = &FailingEnumDriverInfo;
  table.Table().SetupDiBuildDriverInfoList = &StandInBuildDriverInfoList;
  // ERROR_NO_MORE_ITEMS at index 0 is an empty list, not a failure, so the build succeeds.
  enumFailure = ERROR_NO_MORE_ITEMS;
  enumeratedDevices.clear();
  NRefPtr<NDiDrivers> list = fixture.set->BuildDriverList();
  EXPECT_TRUE(list->IsClassList());
  EXPECT_EQ(list->Count(), 0u);
  EXPECT_TRUE(list->FindInstalled(DICS_FLAG_GLOBAL, 0).IsNull());
  // The list was counted once, with no device data because the list belongs to the set.
  ASSERT_EQ(enumeratedDevices.size(), 1u);
  EXPECT_EQ(enumeratedDevices[0], nullptr);
  // The set's own parameters, which Wine does not give.
  EXPECT_FALSE(list->DeviceInstallParams()->Get());
}

TEST(NDiDrivers, DeviceInstallParamsOfTheListDevice) {
  DeviceWithInf fixture({L"TAVRIN\\ID1"}, L"tavrin13.inf", {{Description, L"TAVRIN\\ID1", {}}});
  NRefPtr<NDiDrivers> compatible = fixture.CompatibleList();
  SetupApiOverride table;
  table.Table().SetupDiEnumDriverInfoW = &FailingEnumDriverInfo;
  table.Table().SetupDiBuildDriverInfoList = &StandInBuildDriverInfoList;
  enumFailure = ERROR_NO_MORE_ITEMS;
  // The device's class list, built with the scripted build and an empty enumeration.
  NRefPtr<NDiDrivers> classList = fixture.device->BuildDriverList(true);
  ASSERT_FALSE(classList.IsNull());
  ASSERT_TRUE(classList->IsClassList());
  // The compatible list and the device's own class list give the device's record, which points at
  // the test's INF.
  for (const NRefPtr<NDiDrivers>& list : {compatible, classList}) {
    SCOPED_TRACE(list->DriverType());
    NRefPtr<NDiDeviceInstallParams> params = list->DeviceInstallParams();
    // Both lists read the parameters of the device they were built for, which the fixture set to
    // search only its INF.
    EXPECT_NE(params->Flags() & DI_ENUMSINGLEINF, 0u);
    EXPECT_TRUE(EqualNoCase(params->Params().DriverPath, fixture.inf.Path()));
  }
}

// Remembered drivers in the registry, under the redirected roots.
class RegDriverTest : public testing::Test {
protected:
  static NRefPtr<NDiRegDriver> Record(const wchar_t* description, const wchar_t* infPath,
                                      const wchar_t* section, const wchar_t* matchingId) {
    // A new record holding the four texts as given.
    NRefPtr<NDiRegDriver> record = new NDiRegDriver();
    record->driverDesc = description;
    record->infPath = infPath;
    record->infSection = section;
    record->matchingDeviceId = matchingId;
    return record;
  }

  // The four remembered texts, in the order Record takes them.
  static std::vector<std::wstring> Fields(const NDiRegDriver& record) {
    // Puts the four texts in a vector so one comparison checks them all.
    return {record.driverDesc, record.infPath, record.infSection, record.matchingDeviceId};
  }

  // Redirects the registry roots for the test's duration, so the writes below do not touch the
  // real ones.
  RegistryOverride registry;
};

TEST_F(RegDriverTest, SaveWritesTheMatchingIdOnlyWhenThereIsOne) {
  const HKEY root = HKEY_LOCAL_MACHINE;
  // An empty matching id.
  ASSERT_TRUE(Record(L"Desc", L"oem3.inf", L"Install", L"")->Save(root, L"Drivers\\0000"));
  RegistryOverride::Value value;
  // The three texts are written as REG_SZ values.
  for (const wchar_t* name : {L"DriverDesc", L"InfPath", L"InfSection"}) {
    ASSERT_TRUE(RegistryOverride::ReadRaw(root, L"Drivers\\0000", name, value)) << name;
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
  }
  // No MatchingDeviceId value is written at all when the id is empty.
  EXPECT_FALSE(RegistryOverride::ReadRaw(root, L"Drivers\\0000", L"MatchingDeviceId", value));

  // With an id the record round-trips through Load with all four texts.
  ASSERT_TRUE(Record(L"Desc", L"oem3.inf", L"Install", L"PCI\\VEN_1")->Save(root, L"Drivers\\0001"));
  NDiRegDriver loaded;
  EXPECT_TRUE(loaded.Load(root, L"Drivers\\0001"));
  EXPECT_EQ(Fields(loaded), (std::vector<std::wstring>{L"Desc", L"oem3.inf", L"Install", L"PCI\\VEN_1"}));

  // A key that cannot be created is reported.
  EXPECT_FALSE(Record(L"Desc", L"oem3.inf", L"Install", L"")->Save(NRegistryKey::NoKey, L"Drivers\\0002"));
}

TEST_F(RegDriverTest, LoadNeedsTheInfFileAndSection) {
  const HKEY root = HKEY_LOCAL_MACHINE;
  // The key has a description, an INF file and a matching id, but no section.
  RegistryOverride::SetString(root, L"Drivers\\NoSection", L"DriverDesc", L"Desc");
  RegistryOverride::SetString(root, L"Drivers\\NoSection", L"InfPath", L"oem3.inf");
  RegistryOverride::SetString(root, L"Drivers\\NoSection", L"MatchingDeviceId", L"ID");
  NDiRegDriver loaded;
  EXPECT_FALSE(loaded.Load(root, L"Drivers\\NoSection"));
  // Load fails without a section yet keeps the values it read; the section stays empty.
  EXPECT_EQ(Fields(loaded), (std::vector<std::wstring>{L"Desc", L"oem3.inf", L"", L"ID"}));
  NRefPtr<NDiRegDriver> missing = Record(L"kept", L"kept", L"kept", L"kept");
  // A key that does not exist leaves every text as it was.
  EXPECT_FALSE(missing->Load(root, L"Drivers\\Missing"));
  EXPECT_EQ(missing->driverDesc, L"kept");
}

TEST(NDiRegDriver, MatchesRegardlessOfCaseAndOfAMissingMatchingId) {
  struct Case {
    const wchar_t* desc;
    const wchar_t* inf;
    const wchar_t* section;
    const wchar_t* id;
    bool matches;
  };
  // Compared against Desc, oem3.inf, Install, PCI\ID1.
  const Case cases[] = {
      {L"DESC", L"OEM3.INF", L"install", L"pci\\id1", true},  {L"Desc", L"oem3.inf", L"Install", L"", true},
      {L"Desc", L"oem3.inf", L"Install", L"PCI\\ID2", false}, {L"Other", L"oem3.inf", L"Install", L"", false},
      {L"Desc", L"oem4.inf", L"Install", L"", false},         {L"Desc", L"oem3.inf", L"Other", L"", false},
  };
  NDiRegDriver reference;
  reference.driverDesc = L"Desc";
  reference.infPath = L"oem3.inf";
  reference.infSection = L"Install";
  reference.matchingDeviceId = L"PCI\\ID1";
  NDiRegDriver withoutId;
  withoutId.driverDesc = L"Desc";
  withoutId.infPath = L"oem3.inf";
  withoutId.infSection = L"Install";
  for (const Case& c : cases) {
    // Shows all four texts of the failing case.
    SCOPED_TRACE(
        testing::PrintToString(std::wstring(c.desc) + L"|" + c.inf + L"|" + c.section + L"|" + c.id));
    NDiRegDriver other;
    other.driverDesc = c.desc;
    other.infPath = c.inf;
    other.infSection = c.section;
    other.matchingDeviceId = c.id;
    // Each case is checked in both directions, so Matches must give the same answer either way.
    EXPECT_EQ(reference.Matches(other), c.matches);
    EXPECT_EQ(other.Matches(reference), c.matches);
  }
  // A record whose matching id was never set matches the reference either way.
  EXPECT_TRUE(reference.Matches(withoutId));
  EXPECT_TRUE(withoutId.Matches(reference));
}

TEST_F(RegDriverTest, LoadClassKeepsTheDriverKeysThatNameAnInf) {
  const std::wstring classKey =
      L"System\\CurrentControlSet\\Control\\Class\\{72631E54-78A4-11D0-BCF7-00AA00B7B32A}";
  const HKEY root = HKEY_LOCAL_MACHINE;
  RegistryOverride::SetString(root, classKey, L"Class", L"Battery");
  RegistryOverride::SetString(root, classKey + L"\\0000", L"DriverDesc", L"First");
  RegistryOverride::SetString(root, classKey + L"\\0000", L"InfPath", L"oem1.inf");
  RegistryOverride::SetString(root, classKey + L"\\0000", L"InfSection", L"Install");
  // This key has no section, so LoadClass leaves it out.
  RegistryOverride::SetString(root, classKey + L"\\0001", L"DriverDesc", L"Without section");
  RegistryOverride::SetString(root, classKey + L"\\0001", L"InfPath", L"oem2.inf");
  RegistryOverride::SetString(root, classKey + L"\\0002", L"DriverDesc", L"Second");
  RegistryOverride::SetString(root, classKey + L"\\0002", L"InfPath", L"oem3.inf");
  RegistryOverride::SetString(root, classKey + L"\\0002", L"InfSection", L"Install");
  RegistryOverride::SetString(root, classKey + L"\\0002", L"MatchingDeviceId", L"TAVRIN\\ID");

  NRefPtr<NDiRegDrivers> drivers = new NDiRegDrivers();
  ASSERT_TRUE(drivers->LoadClass(&BatteryClass));
  // Two records, in the order of their keys; the one without a section is gone.
  ASSERT_EQ(drivers->drivers.size(), 2u);
  EXPECT_EQ(drivers->drivers[0]->driverDesc, L"First");
  EXPECT_EQ(drivers->drivers[1]->driverDesc, L"Second");

  // Find ignores case and takes an empty id as matching any, so it finds the key at index 1.
  const auto found = drivers->Find(*Record(L"second", L"OEM3.inf", L"install", L""));
  ASSERT_NE(found, drivers->drivers.end());
  EXPECT_EQ(found - drivers->drivers.begin(), 1);
  // A matching id that differs from the one the key holds finds nothing.
  EXPECT_EQ(drivers->Find(*Record(L"Second", L"oem3.inf", L"Install", L"TAVRIN\\OTHER")),
            drivers->drivers.end());
}

// A driver key whose name cannot be read (the class changed during the listing) is passed over;
// the keys after it are still read.
TEST_F(RegDriverTest, LoadClassGoesPastAKeyItCannotRead) {
  const std::wstring classKey =
      L"System\\CurrentControlSet\\Control\\Class\\{72631E54-78A4-11D0-BCF7-00AA00B7B32A}";
  const HKEY root = HKEY_LOCAL_MACHINE;
  // Three complete driver keys, each with its own name as description.
  for (const wchar_t* name : {L"0000", L"0001", L"0002"}) {
    RegistryOverride::SetString(root, classKey + L"\\" + name, L"DriverDesc", name);
    RegistryOverride::SetString(root, classKey + L"\\" + name, L"InfPath", L"oem1.inf");
    RegistryOverride::SetString(root, classKey + L"\\" + name, L"InfSection", L"Install");
  }
  const struct {
    long unreadable;
    std::vector<std::wstring> loaded;
  } cases[] = {{0, {L"0001", L"0002"}}, {1, {L"0000", L"0002"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unreadable);
    // The spy makes the key listing fail at failIndex for its lifetime, which is one case.
    RegistryTests::EnumKeySpy spy;
    spy.failIndex = c.unreadable;
    NRefPtr<NDiRegDrivers> drivers = new NDiRegDrivers();
    // A key whose name cannot be read does not make LoadClass fail.
    ASSERT_TRUE(drivers->LoadClass(&BatteryClass));
    std::vector<std::wstring> loaded;
    for (const NRefPtr<NDiRegDriver>& driver : drivers->drivers)
      loaded.push_back(driver->driverDesc);
    EXPECT_EQ(loaded, c.loaded);
  }
}

} // namespace
