/*
 * Exercises DataProvider's construction and copying against a RecordingDeviceManager, which
 * records each call name it receives and the PC types handed to it. The constructor performs the
 * handshake: SetPCType, then IsMonitoringEnabled, then StartMonitoring only when monitoring is on,
 * and any exception from the manager leaves the constructor. Whether the PC type is a laptop is
 * decided at construction from the batteries present then. Copies and assignment reuse the
 * original's manager and cancel callback without a second handshake. CollectConnectedDevices
 * replaces the list with the manager's answer and owns none of the devices.
 */
#include "RecordingDeviceManager.h"

#include "model/QevConfiguration.h"
#include "provider/DataProvider.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

using Calls = std::vector<std::string>;

// Constructing alone runs the handshake and hands the manager exactly one PC type.
TEST(DataProviderConstruction, HandshakeWithoutMonitoring) {
  RecordingDeviceManager manager;
  DataProvider provider(&manager);
  EXPECT_EQ(manager.calls, (Calls{"SetPCType", "IsMonitoringEnabled"}));
  ASSERT_EQ(manager.pcTypes.size(), 1u);
  EXPECT_EQ(manager.pcTypes[0]->Kind(), L"Desktop"); // a fresh prefix has no battery
}

TEST(DataProviderConstruction, HandshakeStartsMonitoringWhenAsked) {
  RecordingDeviceManager manager;
  manager.monitoring = true;
  DataProvider provider(&manager);
  EXPECT_EQ(manager.calls, (Calls{"SetPCType", "IsMonitoringEnabled", "StartMonitoring"}));
}

// The recorded calls end at IsMonitoringEnabled, so the throw comes from that call and
// StartMonitoring is never reached.
TEST(DataProviderConstruction, DeviceManagerExceptionLeavesTheConstructor) {
  RecordingDeviceManager manager;
  manager.throwOnMonitoring = true;
  EXPECT_THROW(DataProvider provider(&manager), std::runtime_error);
  EXPECT_EQ(manager.calls, (Calls{"SetPCType", "IsMonitoringEnabled"}));
}

// The kind is fixed when each provider is constructed. Adding a second battery still gives a
// laptop, and removing both afterwards gives a desktop only for the provider built after the
// removal.
TEST(DataProviderConstruction, BatteryMakesALaptop) {
  const long live = PCTypeInfo::LiveObjects();
  RecordingDeviceManager manager;
  {
    TestSupport::TestBattery first;
    DataProvider laptop(&manager);
    TestSupport::TestBattery second;
    DataProvider twoBatteries(&manager);
    second.Remove();
    first.Remove();
    DataProvider desktop(&manager);
  }
  ASSERT_EQ(manager.pcTypes.size(), 3u);
  EXPECT_EQ(manager.pcTypes[0]->Kind(), L"Laptop");
  EXPECT_EQ(manager.pcTypes[1]->Kind(), L"Laptop");
  EXPECT_EQ(manager.pcTypes[2]->Kind(), L"Desktop");
  // Each construction hands over a new PCTypeInfo, even when the kind is the same.
  EXPECT_NE(manager.pcTypes[0].get(), manager.pcTypes[1].get());
  // The providers are gone after the block, so once the manager's vector is cleared, no PCTypeInfo
  // from the three handshakes remains alive.
  manager.pcTypes.clear();
  EXPECT_EQ(PCTypeInfo::LiveObjects(), live);
}

namespace {
int callbackCalls = 0;
void CountingCallback() { ++callbackCalls; }
} // namespace

// The copy and the assigned provider both ask `first`. Its calls are its two handshake calls plus
// one GetConnectedDevices for each collection, 4 in all, so neither copying nor assignment repeats
// the handshake.
TEST(DataProviderConstruction, CopiesShareManagerAndCallback) {
  RecordingDeviceManager first, second;
  DeviceInfo device(L"ROOT\\A\\0000", L"System", L"A");
  first.devices = {&device};

  DataProvider original(&first);
  original.SetCancelCallback(CountingCallback);
  DataProvider copy(original);
  DeviceCollection devices;
  copy.CollectConnectedDevices(devices);
  EXPECT_EQ(devices.Devices, std::list<DeviceInfo*>{&device}); // asked the first manager
  EXPECT_EQ(first.calls.back(), "GetConnectedDevices");

  DataProvider other(&second);
  other = original;
  other.CollectConnectedDevices(devices);
  // `second` saw only the handshake from constructing `other`, before the assignment.
  EXPECT_EQ(second.calls, (Calls{"SetPCType", "IsMonitoringEnabled"})); // never asked again
  EXPECT_EQ(first.calls.size(), 4u);

  // The copies poll the original's callback: a walk over a folder of one file polls three times
  // (".", ".." and the file).
  TestSupport::TempFolder folder(L"Copies");
  folder.AddFile(L"one.txt");
  QevConfiguration::SetMyDocumentsPath(folder.Path().c_str());
  DocumentTypeInfoCollection documents;
  callbackCalls = 0;
  copy.CollectUserDocumentsInfo(documents);
  EXPECT_EQ(callbackCalls, 3);
  other.CollectUserDocumentsInfo(documents);
  EXPECT_EQ(callbackCalls, 6);
  // Restores the empty path so that later tests do not walk this folder.
  QevConfiguration::SetMyDocumentsPath(L"");
}

// The baseline is taken after `a` and `b` exist. Each collection leaves exactly the manager's
// answer, with nulls and repeats as given, and deletes neither the replaced nor the returned
// devices.
TEST(CollectConnectedDevices, ReplacesTheListAndDeletesNoDevice) {
  RecordingDeviceManager manager;
  DataProvider provider(&manager);
  DeviceInfo a(L"A", L"", L""), b(L"B", L"", L"");
  const long live = DeviceInfo::LiveObjects();
  DeviceCollection devices;
  devices.Add(&b);

  manager.devices = {&a, nullptr, &a};
  provider.CollectConnectedDevices(devices);
  EXPECT_EQ(devices.Devices, (std::list<DeviceInfo*>{&a, nullptr, &a}));

  manager.devices = {&b};
  provider.CollectConnectedDevices(devices);
  EXPECT_EQ(devices.Devices, std::list<DeviceInfo*>{&b}); // the second answer only

  manager.devices.clear();
  provider.CollectConnectedDevices(devices);
  EXPECT_TRUE(devices.Devices.empty());
  EXPECT_EQ(DeviceInfo::LiveObjects(), live);
}
