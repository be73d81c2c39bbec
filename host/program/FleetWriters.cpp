#include "host/program/FleetWriters.h"

// The one place where the writers of host/reports plug in: return them here.
FleetWriter ShippedFleetWriter(FleetFormat format) {
  switch (format) {
  case FleetFormat::Ocs:
  case FleetFormat::Glpi:
    break;
  }
  return FleetWriter();
}
