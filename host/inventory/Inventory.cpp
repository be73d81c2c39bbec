#include "host/inventory/Inventory.h"

#include "host/inventory/CollectionControl.h"
#include "host/inventory/MonitorInstanceIds.h"
#include "model/QevConfiguration.h"
#include "native/core/Exception.h"
#include "native/core/NUniqueHandle.h"
#include "native/facts/DisplayOutputFacts.h"
#include "native/facts/OSProductName.h"
#include "native/system/NPath.h"
#include "provider/IDataProvider.h"

#include <windows.h>

using Tavrin::Native::NFindHandle;
using Tavrin::Native::OperationCanceledException;
using Tavrin::Native::Win32Exception;

void Inventory::Collect(IDataProvider& provider, SectionSet sections, CollectionControl& control) {
  for (Section section : AllSections) {
    if (!sections.Has(section))
      continue;
    control.Enter(section);
    try {
      CollectSection(provider, section, control);
    } catch (const OperationCanceledException&) {
      throw;
    } catch (...) {
      errors[section] = CurrentFailure();
      control.Leave();
      continue;
    }
    control.Leave();
    collected.Add(section);
  }
}

void Inventory::CollectSection(IDataProvider& provider, Section section, CollectionControl& control) {
  const FactReaders::Poll poll = [&control] { control.Poll(); };
  switch (section) {
  case Section::Identity:
    identity = readers.identity();
    break;
  case Section::Machine:
    machine.reset(provider.CollectMachineInfo());
    osFacts = Tavrin::Native::ReadOSProductFacts();
    osName = Tavrin::Native::OSProductName(osFacts);
    break;
  case Section::Firmware:
    firmware = readers.firmware();
    break;
  case Section::Monitors:
    CollectMonitors(provider, control);
    break;
  case Section::Devices:
    provider.CollectConnectedDevices(devices);
    break;
  case Section::Network:
    network = readers.network(poll);
    break;
  case Section::Storage:
    storage = readers.storage(poll);
    break;
  case Section::Applications:
    // The fuller list, read beside the provider: it polls once per entry, as the provider does.
    applications = readers.applications(poll);
    break;
  case Section::Recent:
    provider.CollectRecentDocumentsInfo(recentDocuments);
    break;
  case Section::Documents:
    CheckDocumentsRoot();
    provider.CollectUserDocumentsInfo(userDocuments);
    break;
  }
}

const std::wstring* Inventory::MonitorInstanceId(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= monitorInstanceIds.size())
    return nullptr;
  const std::optional<std::wstring>& id = monitorInstanceIds[static_cast<size_t>(position)];
  return id ? &*id : nullptr;
}

// The provider's outputs, then the outputs read again beside them (to pair them with their monitor
// devices), then the monitor devices, polling once per device.
void Inventory::CollectMonitors(IDataProvider& provider, CollectionControl& control) {
  provider.CollectMonitorsInfo(monitors);
  const std::vector<Tavrin::Native::DisplayOutputFacts> outputs = Tavrin::Native::ReadDisplayOutputs();
  monitorDevices = Tavrin::Native::ReadMonitorDevices([&control] { control.Poll(); });
  monitorInstanceIds = MonitorInstanceIds(monitors, outputs, monitorDevices);
}

void Inventory::CheckDocumentsRoot() const {
  if (documentsRoot.empty())
    return;
  // The folder as the data model hands it to the walk, ending in a backslash; its search pattern
  // adds "*".
  const CString folder = QevConfiguration::GetMyDocumentsPath();
  const Tavrin::Native::NPath held(folder);
  if (CString(held).IsEmpty() || static_cast<size_t>(folder.GetLength()) + 1 > Tavrin::Native::NPath::MaxPath)
    throw Win32Exception(static_cast<unsigned long>(ERROR_FILENAME_EXCED_RANGE),
                         L"the documents folder's path is too long to search");
  WIN32_FIND_DATAW found;
  const NFindHandle search(FindFirstFileW((folder + L"*").GetString(), &found));
  if (search)
    return;
  const DWORD error = GetLastError();
  // A missing folder counts nothing, as the collector has it; anything else is a failure.
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_NO_MORE_FILES)
    throw Win32Exception(static_cast<unsigned long>(error), L"the documents folder cannot be listed");
}
