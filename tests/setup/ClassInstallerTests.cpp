// Class-installer parameters and calls, and the device state changes built on them. Devices are
// real devices of the test prefix; the calls Wine does not carry out (storing class-install
// parameters, DIF_PROPERTYCHANGE) are scripted through the Setup API table.

#include "native/core/Exception.h"
#include "native/registry/NRegistryKey.h"
#include "native/setup/IClassInstallParams.h"
#include "native/setup/IInstallMessageHandler.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDeviceInstallParams.h"
#include "native/setup/NDiDevices.h"
#include "native/system/OSVersionRecord.h"

#include "tests/support/PlatformRecord.h"
#include "tests/support/SetupApiOverride.h"
#include "tests/support/TestDevice.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::BatteryClass;
using TestSupport::RecordOfPlatform;
using TestSupport::SetupApiOverride;
using TestSupport::TestDevice;
using TestSupport::ThrownCode;

namespace {

const wchar_t ClassKeyPath[] = L"System\\CurrentControlSet\\Control\\Class\\";

// What the scripted class-installer entries saw and answer.
struct Script {
  struct Stored {
    HDEVINFO set;
    SP_DEVINFO_DATA* device;
    DI_FUNCTION function;
    DWORD size;
    DWORD stateChange; // DIF_PROPERTYCHANGE records only
    DWORD scope;
  };
  std::vector<Stored> stored;
  struct Called {
    DI_FUNCTION function;
    HDEVINFO set;
    SP_DEVINFO_DATA* device;
  };
  std::vector<Called> called;
  std::vector<bool> callAnswers; // one per call, in order; past the end: success
  DWORD callError = 0xE000020E;  // ERROR_DI_DO_DEFAULT's neighbour the platform gives
  bool storeSucceeds = true;
  bool realCall = false; // pass SetupDiCallClassInstaller to the platform after noting it
} script;

BOOL WINAPI ScriptedSetClassInstallParams(HDEVINFO set, PSP_DEVINFO_DATA device,
                                          PSP_CLASSINSTALL_HEADER header, DWORD size) {
  Script::Stored stored{set, device, header->InstallFunction, size, 0, 0};
  if (header->InstallFunction == DIF_PROPERTYCHANGE) {
    const auto* change = reinterpret_cast<const SP_PROPCHANGE_PARAMS*>(header);
    stored.stateChange = change->StateChange;
    stored.scope = change->Scope;
  } else if (header->InstallFunction == DIF_REMOVE) {
    stored.scope = reinterpret_cast<const SP_REMOVEDEVICE_PARAMS*>(header)->Scope;
  }
  script.stored.push_back(stored);
  if (!script.storeSucceeds)
    SetLastError(ERROR_INVALID_PARAMETER);
  return script.storeSucceeds;
}

BOOL WINAPI ScriptedCallClassInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA device) {
  const std::size_t call = script.called.size();
  script.called.push_back(Script::Called{function, set, device});
  if (script.realCall)
    return SetupDiCallClassInstaller(function, set, device);
  const bool answer = call < script.callAnswers.size() ? script.callAnswers[call] : true;
  if (!answer)
    SetLastError(script.callError);
  return answer;
}

// Scripts both class-installer entries for the length of a test.
class ScriptedInstaller : public SetupApiOverride {
public:
  ScriptedInstaller() {
    script = Script();
    Table().SetupDiSetClassInstallParamsW = &ScriptedSetClassInstallParams;
    Table().SetupDiCallClassInstaller = &ScriptedCallClassInstaller;
  }
};

// A battery of the test prefix, opened into a set of the test's own.
struct OpenedDevice {
  explicit OpenedDevice(const wchar_t* hardwareId = L"TAVRIN\\CLASSINSTALLER")
      : registered(BatteryClass, L"TAVRINCI", hardwareId), set(new NDiDevices(&BatteryClass, nullptr)),
        device(set->OpenDevice(registered.InstanceId().c_str(), 0, nullptr)) {}

  // Gives the device a driver key (and with it its SPDRP_DRIVER name).
  std::wstring AddDriverKey() {
    HKEY key = SetupDiCreateDevRegKeyW(set->Handle(), device->Data(), DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr,
                                       nullptr);
    if (key == INVALID_HANDLE_VALUE)
      throw std::runtime_error("creating the driver key failed");
    RegCloseKey(key);
    return device->DriverKeyName();
  }

  TestDevice registered;
  NRefPtr<NDiDevices> set;
  NRefPtr<NDiDevice> device;
};

bool DeviceIsRegistered(const std::wstring& instanceId) {
  NRefPtr<NDiDevices> set = new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr);
  return set->IndexOf(instanceId.c_str()) != NDiDevices::NotFound;
}

TEST(ClassInstallParams, RecordsKnowTheirSizeAndFunction) {
  const NDiRemoveDeviceParams removal(DI_REMOVEDEVICE_GLOBAL, 0);
  const NDiPropertyChangeParams change(DICS_DISABLE, DICS_FLAG_CONFIGSPECIFIC, 3);
  struct Case {
    const IClassInstallParams* params;
    const SP_CLASSINSTALL_HEADER* record;
    DI_FUNCTION function;
    DWORD size;
  };
  const Case cases[] = {
      {&removal, &static_cast<const SP_REMOVEDEVICE_PARAMS&>(removal).ClassInstallHeader, DIF_REMOVE, 16},
      {&change, &static_cast<const SP_PROPCHANGE_PARAMS&>(change).ClassInstallHeader, DIF_PROPERTYCHANGE, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_EQ(c.params->Header(), c.record);
    EXPECT_EQ(c.params->Header()->cbSize, 8u);
    EXPECT_EQ(c.params->Header()->InstallFunction, c.function);
    EXPECT_EQ(c.params->Size(), c.size);
  }
  EXPECT_EQ(removal.Scope, 1u);
  EXPECT_EQ(removal.HwProfile, 0u);
  EXPECT_EQ(change.StateChange, 2u);
  EXPECT_EQ(change.Scope, 2u);
  EXPECT_EQ(change.HwProfile, 3u);
}

TEST(NDiDeviceInstallParams, ReadsTheDeviceRecordAndWritesOnlyOnSet) {
  OpenedDevice opened;
  NRefPtr<NDiDeviceInstallParams> params = opened.device->InstallParams();
  EXPECT_EQ(params->Params().cbSize, 556u);
  EXPECT_EQ(params->Flags() & (DI_NEEDREBOOT | DI_DONOTCALLCONFIGMG), 0u);

  params->Params().Flags = DI_DONOTCALLCONFIGMG;
  EXPECT_EQ(params->AddFlags(DI_NEEDREBOOT), static_cast<DWORD>(DI_DONOTCALLCONFIGMG));
  EXPECT_EQ(params->Flags(), static_cast<DWORD>(DI_DONOTCALLCONFIGMG | DI_NEEDREBOOT));
  EXPECT_EQ(opened.device->InstallParams()->Flags() & DI_NEEDREBOOT, 0u);
  ASSERT_TRUE(params->Set());
  EXPECT_EQ(opened.device->InstallParams()->Flags() & (DI_DONOTCALLCONFIGMG | DI_NEEDREBOOT),
            static_cast<DWORD>(DI_DONOTCALLCONFIGMG | DI_NEEDREBOOT));
}

TEST(NDiDeviceInstallParams, TheSetOwnRecordCannotBeReadUnderThisPlatform) {
  OpenedDevice opened;
  NRefPtr<NDiDeviceInstallParams> params = opened.set->InstallParams();
  // Wine refuses set-wide parameters: the record keeps only its size.
  EXPECT_FALSE(params->Get());
  EXPECT_EQ(params->Params().cbSize, 556u);
  EXPECT_EQ(params->Flags(), 0u);
}

struct RecordingHandler : IInstallMessageHandler {
  unsigned OnMessage(unsigned notification, std::uintptr_t param1, std::uintptr_t param2) override {
    if (throws)
      throw std::runtime_error("handler failed");
    messages.push_back({notification, param1, param2});
    return answer;
  }
  struct Message {
    unsigned notification;
    std::uintptr_t param1, param2;
  };
  std::vector<Message> messages;
  unsigned answer = FILEOP_SKIP;
  bool throws = false;
};

TEST(NDiDeviceInstallParams, MessagesReachTheHandlerThroughThePlatformCallback) {
  OpenedDevice opened;
  NRefPtr<NDiDeviceInstallParams> params = opened.device->InstallParams();
  RecordingHandler handler;
  params->SetMessageHandler(&handler);
  ASSERT_TRUE(params->Set());

  // The platform keeps the callback and its context; call it the way the platform does.
  NRefPtr<NDiDeviceInstallParams> stored = opened.device->InstallParams();
  PSP_FILE_CALLBACK_W callback = stored->Params().InstallMsgHandler;
  ASSERT_NE(callback, nullptr);
  void* context = stored->Params().InstallMsgHandlerContext;
  EXPECT_EQ(context, &handler);
  EXPECT_EQ(callback(context, SPFILENOTIFY_STARTCOPY, 11, 22), static_cast<UINT>(FILEOP_SKIP));
  ASSERT_EQ(handler.messages.size(), 1u);
  EXPECT_EQ(handler.messages[0].notification, static_cast<unsigned>(SPFILENOTIFY_STARTCOPY));
  EXPECT_EQ(handler.messages[0].param1, 11u);
  EXPECT_EQ(handler.messages[0].param2, 22u);

  // An exception cannot pass the platform: the platform is told to stop (FILEOP_ABORT, with the
  // reason it asks for in the last error), and the exception comes out once the platform call that
  // delivered the message has returned.
  handler.throws = true;
  std::string thrown;
  try {
    NDiDeviceInstallParams::CallDeliveringMessages([&] {
      SetLastError(ERROR_SUCCESS);
      EXPECT_EQ(callback(context, SPFILENOTIFY_STARTCOPY, 0, 0), static_cast<UINT>(FILEOP_ABORT));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
      return FALSE;
    });
  } catch (const std::runtime_error& error) {
    thrown = error.what();
  }
  EXPECT_EQ(thrown, "handler failed");
  // Without a context the callback answers NO_ERROR (numerically FILEOP_ABORT too), but nothing was
  // thrown and the last error is left as it was.
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(callback(nullptr, SPFILENOTIFY_STARTCOPY, 0, 0), static_cast<UINT>(NO_ERROR));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // An exception of a message delivered outside the library's calls (a caller ran the platform
  // itself) is not thrown by a later call.
  handler.throws = true;
  callback(context, SPFILENOTIFY_STARTCOPY, 0, 0);
  EXPECT_TRUE(NDiDeviceInstallParams::CallDeliveringMessages([] { return TRUE; }));

  // A null handler gives the messages back to the platform.
  stored->SetMessageHandler(nullptr);
  EXPECT_EQ(stored->Params().InstallMsgHandler, nullptr);
  EXPECT_EQ(stored->Params().InstallMsgHandlerContext, nullptr);
}

TEST(ClassInstallerCalls, StoringParametersFailsUnderThisPlatformAndThrows) {
  OpenedDevice opened;
  const NDiRemoveDeviceParams removal(DI_REMOVEDEVICE_GLOBAL, 0);
  // Wine refuses without an error code, which is reported as E_FAIL, never as success.
  SetLastError(ERROR_FILE_NOT_FOUND); // a stale error is not taken for the refusal's
  EXPECT_EQ(ThrownCode([&] { opened.device->SetClassInstallParams(removal); }), static_cast<long>(E_FAIL));
  EXPECT_EQ(ThrownCode([&] { opened.set->SetClassInstallParams(removal); }), static_cast<long>(E_FAIL));
  EXPECT_TRUE(DeviceIsRegistered(opened.registered.InstanceId()));
}

TEST(ClassInstallerCalls, QuietCallsReportFailureWithoutThrowing) {
  OpenedDevice opened;
  ScriptedInstaller installer;
  script.callAnswers = {false, false, false, false, true, true};
  EXPECT_FALSE(opened.device->CallClassInstaller(DIF_PROPERTYCHANGE, true));
  EXPECT_FALSE(opened.set->CallClassInstaller(DIF_PROPERTYCHANGE, true));
  EXPECT_EQ(ThrownCode([&] { opened.device->CallClassInstaller(DIF_PROPERTYCHANGE, false); }),
            static_cast<long>(0x800F020E));
  EXPECT_EQ(ThrownCode([&] { opened.set->CallClassInstaller(DIF_PROPERTYCHANGE, false); }),
            static_cast<long>(0x800F020E));
  EXPECT_TRUE(opened.device->CallClassInstaller(DIF_PROPERTYCHANGE, false));
  EXPECT_TRUE(opened.set->CallClassInstaller(DIF_PROPERTYCHANGE, true));
  ASSERT_EQ(script.called.size(), 6u);
  for (std::size_t i = 0; i < script.called.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.called[i].set, opened.set->Handle());
    // Device calls pass the device's record, set calls none.
    EXPECT_EQ(script.called[i].device, i % 2 == 0 ? opened.device->Data() : nullptr);
  }
}

TEST(ClassInstallerCalls, ApplyCallsTheFunctionOfTheRecord) {
  OpenedDevice opened;
  ScriptedInstaller installer;
  EXPECT_TRUE(opened.device->ApplyClassInstallParams(
      NDiPropertyChangeParams(DICS_ENABLE, DICS_FLAG_GLOBAL, 0), false));
  EXPECT_TRUE(opened.set->ApplyClassInstallParams(NDiRemoveDeviceParams(DI_REMOVEDEVICE_GLOBAL, 0), true));
  ASSERT_EQ(script.stored.size(), 2u);
  ASSERT_EQ(script.called.size(), 2u);
  EXPECT_EQ(script.stored[0].size, 20u);
  EXPECT_EQ(script.stored[0].device, opened.device->Data());
  EXPECT_EQ(script.called[0].function, static_cast<DI_FUNCTION>(DIF_PROPERTYCHANGE));
  EXPECT_EQ(script.stored[1].size, 16u);
  EXPECT_EQ(script.stored[1].device, nullptr);
  EXPECT_EQ(script.called[1].function, static_cast<DI_FUNCTION>(DIF_REMOVE));

  // Parameters that cannot be stored stop the call before the installer runs, quiet or not.
  script.storeSucceeds = false;
  EXPECT_EQ(ThrownCode([&] {
              opened.device->ApplyClassInstallParams(
                  NDiPropertyChangeParams(DICS_ENABLE, DICS_FLAG_GLOBAL, 0), true);
            }),
            static_cast<long>(0x80070057));
  EXPECT_EQ(script.called.size(), 2u);
}

TEST(NDiDeviceState, DriverKeyNameAndPath) {
  OpenedDevice opened;
  EXPECT_EQ(opened.device->DriverKeyName(), L"");
  const std::wstring name = opened.AddDriverKey();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(opened.device->DriverKeyPath(RecordOfPlatform(2)), ClassKeyPath + name);
  EXPECT_EQ(opened.device->DriverKeyPath(), ClassKeyPath + name);
  EXPECT_EQ(opened.device->DriverKeyPath(RecordOfPlatform(1)), L"");
  EXPECT_EQ(opened.device->DriverKeyPath(RecordOfPlatform(0)), L"");
}

TEST(NDiDeviceState, UninstallRemovesTheDeviceAndItsDriverKey) {
  OpenedDevice opened;
  const std::wstring name = opened.AddDriverKey();
  ASSERT_TRUE(NRegistryKey::KeyExists(HKEY_LOCAL_MACHINE, (ClassKeyPath + name).c_str()));
  ScriptedInstaller installer;
  script.realCall = true; // DIF_REMOVE for real; only storing its parameters is scripted
  opened.device->Uninstall();
  ASSERT_EQ(script.stored.size(), 1u);
  EXPECT_EQ(script.stored[0].function, static_cast<DI_FUNCTION>(DIF_REMOVE));
  EXPECT_EQ(script.stored[0].scope, static_cast<DWORD>(DI_REMOVEDEVICE_GLOBAL));
  EXPECT_FALSE(DeviceIsRegistered(opened.registered.InstanceId()));
  EXPECT_FALSE(NRegistryKey::KeyExists(HKEY_LOCAL_MACHINE, (ClassKeyPath + name).c_str()));
}

TEST(NDiDeviceState, UninstallLeavingTheDriverKeyAsksForARestart) {
  OpenedDevice opened;
  const std::wstring name = opened.AddDriverKey();
  ScriptedInstaller installer; // the installer succeeds but removes nothing
  EXPECT_EQ(ThrownCode([&] { opened.device->Uninstall(); }), static_cast<long>(0x80070005));
  EXPECT_NE(opened.device->InstallParams()->Flags() & DI_NEEDREBOOT, 0u);
  SetupDiDeleteDevRegKey(opened.set->Handle(), opened.device->Data(), DICS_FLAG_GLOBAL, 0, DIREG_DRV);
}

TEST(NDiDeviceState, UninstallOfADeviceWithoutDriverKeyLeavesNothingBehind) {
  OpenedDevice opened;
  ScriptedInstaller installer;
  opened.device->Uninstall();
  EXPECT_EQ(script.called.size(), 1u);
  EXPECT_EQ(opened.device->InstallParams()->Flags() & DI_NEEDREBOOT, 0u);
}

TEST(NDiDeviceState, UninstallOnTheOlderFamilyDeletesTheDriverKeyFirst) {
  OpenedDevice opened;
  const std::wstring name = opened.AddDriverKey();
  const wchar_t oldClasses[] = L"System\\CurrentControlSet\\Services\\Class";
  const std::wstring oldPath = std::wstring(oldClasses) + L"\\" + name;
  const bool hadOldClasses = NRegistryKey::KeyExists(HKEY_LOCAL_MACHINE, oldClasses);
  HKEY created = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, oldPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &created, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(created);
  ScriptedInstaller installer; // removes nothing, yet no restart is asked for on that family
  opened.device->Uninstall(RecordOfPlatform(1));
  EXPECT_FALSE(NRegistryKey::KeyExists(HKEY_LOCAL_MACHINE, oldPath.c_str()));
  EXPECT_EQ(script.called.size(), 1u);
  EXPECT_EQ(opened.device->InstallParams()->Flags() & DI_NEEDREBOOT, 0u);
  if (!hadOldClasses)
    NRegistryKey::DeleteKeyTree(HKEY_LOCAL_MACHINE, oldClasses);
  SetupDiDeleteDevRegKey(opened.set->Handle(), opened.device->Data(), DICS_FLAG_GLOBAL, 0, DIREG_DRV);
}

TEST(NDiDeviceState, EnableAndDisableChangeStateGloballyThenForTheProfile) {
  struct Case {
    const char* name;
    void (NDiDevice::*change)();
    DWORD state;
  };
  const Case cases[] = {{"Enable", &NDiDevice::Enable, DICS_ENABLE},
                        {"Disable", &NDiDevice::Disable, DICS_DISABLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedDevice opened;
    ScriptedInstaller installer;
    script.callAnswers = {false, true}; // the global change fails, which is ignored
    ((*opened.device).*c.change)();
    ASSERT_EQ(script.stored.size(), 2u);
    ASSERT_EQ(script.called.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(script.stored[i].function, static_cast<DI_FUNCTION>(DIF_PROPERTYCHANGE));
      EXPECT_EQ(script.stored[i].stateChange, c.state);
      EXPECT_EQ(script.called[i].function, static_cast<DI_FUNCTION>(DIF_PROPERTYCHANGE));
      EXPECT_EQ(script.called[i].device, opened.device->Data());
    }
    EXPECT_EQ(script.stored[0].scope, static_cast<DWORD>(DICS_FLAG_GLOBAL));
    EXPECT_EQ(script.stored[1].scope, static_cast<DWORD>(DICS_FLAG_CONFIGSPECIFIC));

    // The change for the current profile must succeed.
    script = Script();
    script.callAnswers = {true, false};
    EXPECT_EQ(ThrownCode([&] { ((*opened.device).*c.change)(); }), static_cast<long>(0x800F020E));
    EXPECT_EQ(script.called.size(), 2u);
  }
}

TEST(NDiDeviceState, WithoutConfigurationManagerTheChangeWaitsForARestart) {
  OpenedDevice opened;
  NRefPtr<NDiDeviceInstallParams> params = opened.device->InstallParams();
  params->AddFlags(DI_DONOTCALLCONFIGMG);
  ASSERT_TRUE(params->Set());
  ScriptedInstaller installer;
  opened.device->Disable();
  opened.device->Enable();
  EXPECT_TRUE(script.stored.empty());
  EXPECT_TRUE(script.called.empty());
  EXPECT_EQ(opened.device->InstallParams()->Flags() & (DI_DONOTCALLCONFIGMG | DI_NEEDREBOOT),
            static_cast<DWORD>(DI_DONOTCALLCONFIGMG | DI_NEEDREBOOT));
}

TEST(NDiDeviceState, DisableFailsUnderThisPlatformWithoutTheScript) {
  OpenedDevice opened;
  // Wine stores no class-install parameters, so even the quiet global change throws.
  EXPECT_EQ(ThrownCode([&] { opened.device->Disable(); }), static_cast<long>(E_FAIL));
  EXPECT_TRUE(DeviceIsRegistered(opened.registered.InstanceId()));
}

} // namespace
