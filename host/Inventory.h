#pragma once
// What one run of the host collected: the results of the sections it was asked for, owned here so
// that everything is freed together, also when a collection is cancelled part-way.

#include "host/Sections.h"
#include "model/ApplicationInfo.h"
#include "model/DeviceInfo.h"
#include "model/DocumentTypeInfo.h"
#include "model/MachineInfo.h"
#include "model/Monitor.h"

#include <cstdint>
#include <memory>
#include <string>

class CancelState;
class IDataProvider;

class Inventory {
public:
  // Asks the provider for each section of the set, in report order, under the cancel state's
  // control; an OperationCanceledException or a provider's failure leaves the call.
  void Collect(IDataProvider& provider, SectionSet sections, CancelState& cancel);

  SectionSet collected;
  std::unique_ptr<MachineInfo> machine; // null when the provider had none
  // The operating system as its users name it, asked of the system beside the machine's
  // description (the provider's text names releases only up to Windows Vista); empty when the
  // machine was not collected.
  std::wstring osName;
  MonitorCollection monitors;
  DeviceCollection devices; // the devices stay with the device manager
  ApplicationInfoCollection applications;
  DocumentTypeInfoCollection recentDocuments;
  DocumentTypeInfoCollection userDocuments;

private:
  void CollectSection(IDataProvider& provider, Section section);
};
