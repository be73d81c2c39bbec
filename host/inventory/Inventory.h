#pragma once
// What one run of the host collected: the results of the sections it was asked for, owned here so
// that everything is freed together, also when a collection is cancelled part-way.

#include "host/inventory/Sections.h"
#include "model/DeviceInfo.h"
#include "model/DocumentTypeInfo.h"
#include "model/MachineInfo.h"
#include "model/Monitor.h"

#include "host/inventory/FactReaders.h"
#include "host/inventory/Failure.h"
#include "native/facts/InstalledApplications.h"
#include "native/facts/MonitorDeviceFacts.h"
#include "native/facts/OSProductFacts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CollectionControl;
class IDataProvider;

class Inventory {
public:
  // Collects each section of the set, in report order, entering and leaving each through the
  // control: from the provider, from the readers of the machine's own facts (the applications among
  // them) and from the system beside them (the monitor devices); the readers that loop poll the
  // control once per item. An OperationCanceledException leaves the call; any other failure of a
  // section is kept in errors and the next section is collected.
  void Collect(IDataProvider& provider, SectionSet sections, CollectionControl& control);

  // The readers of the machine's own facts: the system's, unless the host's tests script them.
  FactReaders readers = FactReaders::System();

  // The documents folder the host set (empty: the user's own). A folder whose search pattern
  // does not fit the path length, or that cannot be listed, fails the documents section instead
  // of counting nothing.
  std::wstring documentsRoot;

  SectionSet collected;                 // the sections that succeeded
  std::map<Section, Failure> errors;    // the sections that failed, in report order
  std::unique_ptr<MachineInfo> machine; // null when the provider had none
  // The operating system as its users name it, asked of the system beside the machine's
  // description (the provider's text names releases only up to Windows Vista); empty when the
  // machine was not collected.
  std::wstring osName;
  // The facts osName is made of (version, service pack, the system's own architecture); zero and
  // empty when the machine was not collected.
  Tavrin::Native::OSProductFacts osFacts;
  MonitorCollection monitors;
  // The monitors section beyond the provider's outputs: per monitor of the collection, the
  // instance id of the monitor device it shows (MonitorInstanceIds; empty when not known), and the
  // present monitor devices with the facts of their EDID blocks.
  std::vector<std::optional<std::wstring>> monitorInstanceIds;
  std::vector<Tavrin::Native::MonitorDeviceFacts> monitorDevices;
  // The instance id of the monitor device the monitor at the position shows; null when not known.
  const std::wstring* MonitorInstanceId(int position) const;
  DeviceCollection devices; // the devices stay with the device manager
  // The machine's applications, then each user's (native/facts/InstalledApplications.h).
  std::vector<Tavrin::Native::ApplicationScope> applications;
  DocumentTypeInfoCollection recentDocuments;
  DocumentTypeInfoCollection userDocuments;
  // The machine's own facts, beside the provider's inventories.
  Tavrin::Native::IdentityFacts identity;
  Tavrin::Native::SmbiosFacts firmware;
  std::vector<Tavrin::Native::NetworkAdapterFacts> network;
  std::vector<Tavrin::Native::DriveFacts> storage;

private:
  void CollectSection(IDataProvider& provider, Section section, CollectionControl& control);
  void CollectMonitors(IDataProvider& provider, CollectionControl& control);
  void CheckDocumentsRoot() const;
};
