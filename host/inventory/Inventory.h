#pragma once
// What one run of the host collected: the results of the sections it was asked for, owned here so
// that everything is freed together, also when a collection is cancelled part-way.

#include "host/inventory/Sections.h"
#include "model/DeviceInfo.h"
#include "model/DocumentTypeInfo.h"
#include "model/MachineInfo.h"
#include "model/Monitor.h"

#include "host/inventory/Failure.h"
#include "native/facts/InstalledApplications.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CollectionControl;
class IDataProvider;

class Inventory {
public:
  // Collects each section of the set, in report order, entering and leaving each through the
  // control: from the provider, but the applications, which are read from the system. An
  // OperationCanceledException leaves the call; any other failure of a section is kept in errors and the next
  // section is collected.
  void Collect(IDataProvider& provider, SectionSet sections, CollectionControl& control);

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
  MonitorCollection monitors;
  DeviceCollection devices; // the devices stay with the device manager
  // The machine's applications, then each user's (native/facts/InstalledApplications.h).
  std::vector<Tavrin::Native::ApplicationScope> applications;
  DocumentTypeInfoCollection recentDocuments;
  DocumentTypeInfoCollection userDocuments;

private:
  void CollectSection(IDataProvider& provider, Section section, CollectionControl& control);
  void CheckDocumentsRoot() const;
};
