#include "provider/DataProvider.h"

#include "framework/CWinApp.h"
#include "native/system/OSVersionRecord.h"

// The module's application object: made without a name, with no start-up logic of its own.
CWinApp theApp;

namespace {
// The module-wide version record is built among the module's static objects, before any export
// can run (naming it here also links it into the module).
[[maybe_unused]] const Tavrin::Native::OSVersionRecord& versionRecord = Tavrin::Native::OSVersion();
} // namespace

DataProvider::DataProvider(IDeviceManager* deviceManager)
    : deviceManager(deviceManager), cancelCallback(nullptr) {
  deviceManager->SetPCType(GetPCType());
  if (deviceManager->IsMonitoringEnabled())
    deviceManager->StartMonitoring();
}

DataProvider::DataProvider(const DataProvider& other) = default;

DataProvider::~DataProvider() = default;

DataProvider& DataProvider::operator=(const DataProvider& other) = default;

void DataProvider::SetCancelCallback(void (*callback)()) { cancelCallback = callback; }
