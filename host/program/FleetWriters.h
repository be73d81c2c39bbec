#pragma once
// The seam between the program and the writers of the fleet formats (the OCS XML and the GLPI
// JSON documents, in host/reports): the body of a report for a server, made from the snapshot and
// the machine's device id. The program asks ShippedFleetWriter for the writer of a format; tests
// hand the delivery flow a writer of their own.

#include "host/delivery/FleetFormat.h"

#include <functional>
#include <string>

class Inventory;

// The document (UTF-8) a server of the format reads: the inventory of the snapshot under the
// device id ("<host name>-YYYY-MM-DD-HH-MM-SS").
using FleetWriter = std::function<std::string(const Inventory& inventory, const std::string& deviceId)>;

// The writer of the format (an empty function only for a value outside the enumeration).
FleetWriter ShippedFleetWriter(FleetFormat format);
