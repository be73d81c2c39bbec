#include "host/program/FleetWriters.h"

#include "host/reports/GlpiReport.h"
#include "host/reports/OcsReport.h"

// The one place where the writers of host/reports plug in: return them here.
FleetWriter ShippedFleetWriter(FleetFormat format) {
  switch (format) {
  case FleetFormat::Ocs:
    return OcsReport;
  case FleetFormat::Glpi:
    return GlpiReport;
  }
  return FleetWriter();
}
