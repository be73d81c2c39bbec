// A host compiled against the abstract interface alone: every operation of the table, in order,
// reaches the provider inside the DLL, and the cancel callback's exception comes back unchanged.
#include "RecordingDeviceManager.h"

#include "model/QevConfiguration.h"
#include "native/core/Exception.h"
#include "provider/DataProvider.h"
#include "tests/support/RegistryOverride.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TestSupport;
using Tavrin::Native::OperationCanceledException;

namespace {

// Points at the static exception the callback threw, so the catch can compare the caught object's
// code with the one thrown.
const OperationCanceledException* thrown = nullptr;
int polls = 0;

// Throws on every call, starting with the first poll. The static object is built once, and `throw`
// sends out a copy of it.
void CancelNow() {
  ++polls;
  static OperationCanceledException cancellation(L"host cancelled");
  thrown = &cancellation;
  throw cancellation;
}

void CountPolls() { ++polls; }

// Returns only the interface, so every later call, and the deletion done by the unique_ptr, goes
// through IDataProvider.
std::unique_ptr<IDataProvider> MakeProvider(IDeviceManager& manager) {
  return std::unique_ptr<IDataProvider>(new DataProvider(&manager));
}

} // namespace

TEST(InterfaceHost, EverySlotInOrder) {
  RegistryOverride registry;
  // The single uninstall entry, in the user hive, that slot 3 must find.
  RegistryOverride::SetString(HKEY_CURRENT_USER,
                              L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\X", L"DisplayName",
                              L"Host test application");
  TempFolder documentsFolder(L"HostDocs"), recentFolder(L"HostRecent");
  documentsFolder.AddFile(L"a.txt");
  QevConfiguration::SetMyDocumentsPath(documentsFolder.Path().c_str());
  QevConfiguration::SetMyRecentDocumentsPath(recentFolder.Path().c_str());

  RecordingDeviceManager manager;
  DeviceInfo device(L"ROOT\\X\\0000", L"System", L"X");
  manager.devices = {&device};
  std::unique_ptr<IDataProvider> provider = MakeProvider(manager);

  DocumentTypeInfoCollection userDocuments, recentDocuments;
  provider->CollectUserDocumentsInfo(userDocuments); // slot 1
  EXPECT_EQ(userDocuments.GetCount(), 1);
  provider->CollectRecentDocumentsInfo(recentDocuments); // slot 2
  // The recent folder is empty, so nothing is counted.
  EXPECT_EQ(recentDocuments.GetCount(), 0);
  ApplicationInfoCollection applications;
  provider->CollectApplications(applications); // slot 3
  ASSERT_EQ(applications.GetCount(), 1);
  EXPECT_EQ(applications.GetAt(0)->DisplayName(), L"Host test application");
  DeviceCollection devices;
  provider->CollectConnectedDevices(devices); // slot 4
  EXPECT_EQ(devices.Devices, std::list<DeviceInfo*>{&device});
  // Slot 5 needs the real processor key: the registry is redirected, so it reports the missing key.
  EXPECT_THROW(delete provider->CollectMachineInfo(), Tavrin::Native::PreconditionException);
  MonitorCollection monitors;
  provider->CollectMonitorsInfo(monitors); // slot 6
  EXPECT_EQ(monitors.GetCount(), 1);
  polls = 0;
  provider->SetCancelCallback(CountPolls); // slot 7
  provider->CollectUserDocumentsInfo(userDocuments);
  EXPECT_EQ(polls, 3);                  // ".", ".." and a.txt
  // With the callback switched off, polls stays at 3 across both a documents walk and an
  // application collection.
  provider->SetCancelCallback(nullptr); // switched off again: never called
  provider->CollectUserDocumentsInfo(userDocuments);
  provider->CollectApplications(applications);
  EXPECT_EQ(polls, 3);
  provider.reset(); // slot 0, the destructor

  QevConfiguration::SetMyDocumentsPath(L"");
  QevConfiguration::SetMyRecentDocumentsPath(L"");
}

// The copy is made while the original's callback is CancelNow. The exception thrown inside the DLL
// reaches this catch with the same message and code.
TEST(InterfaceHost, CancellationReachesTheHostUnchangedAndCopiesShareTheCallback) {
  TempFolder documentsFolder(L"HostCancel");
  documentsFolder.AddFile(L"a.txt");
  QevConfiguration::SetMyDocumentsPath(documentsFolder.Path().c_str());
  RecordingDeviceManager manager;
  DataProvider original(&manager);
  original.SetCancelCallback(CancelNow);
  DataProvider copy(original);
  IDataProvider& host = copy;
  thrown = nullptr;
  try {
    // The temporary collection lives until the end of the full expression, long enough for the
    // call.
    host.CollectUserDocumentsInfo(*std::make_unique<DocumentTypeInfoCollection>());
    FAIL() << "not cancelled";
  } catch (OperationCanceledException& e) {
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(e.message, L"host cancelled");
    EXPECT_EQ(e.code, thrown->code);
  }
  // Clearing the original's callback afterwards leaves the copy's unchanged. The copy still throws
  // on its first poll, so polls ends at 1.
  original.SetCancelCallback(nullptr); // the copy keeps its own callback
  polls = 0;
  EXPECT_THROW(copy.CollectUserDocumentsInfo(*std::make_unique<DocumentTypeInfoCollection>()),
               OperationCanceledException);
  EXPECT_EQ(polls, 1);
  QevConfiguration::SetMyDocumentsPath(L"");
}
