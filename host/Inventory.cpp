/*
 * Walks the sections in the fixed order of AllSections, skips those not asked for, and hands each
 * to the provider between cancel.Enter and cancel.Leave. CollectSection fills the one member that
 * belongs to the section. A section is added to collected only after its collector returns, so a
 * throw leaves it unmarked.
 */
#include "host/Inventory.h"

#include "host/CancelState.h"
#include "native/system/OSServices.h"
#include "provider/IDataProvider.h"

void Inventory::Collect(IDataProvider& provider, SectionSet sections, CancelState& cancel) {
  for (Section section : AllSections) {
    if (!sections.Has(section))
      continue;
    // If the collector throws, Leave and the marking below are skipped and the exception leaves
    // Collect.
    cancel.Enter(section);
    CollectSection(provider, section);
    cancel.Leave();
    collected.Add(section);
  }
}

void Inventory::CollectSection(IDataProvider& provider, Section section) {
  switch (section) {
  case Section::Machine:
    machine.reset(provider.CollectMachineInfo());
    osName = Tavrin::Native::OSServices::GetOSProductName();
    break;
  case Section::Monitors:
    provider.CollectMonitorsInfo(monitors);
    break;
  case Section::Devices:
    provider.CollectConnectedDevices(devices);
    break;
  case Section::Applications:
    provider.CollectApplications(applications);
    break;
  case Section::Recent:
    provider.CollectRecentDocumentsInfo(recentDocuments);
    break;
  case Section::Documents:
    provider.CollectUserDocumentsInfo(userDocuments);
    break;
  }
}
