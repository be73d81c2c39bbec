#pragma once
// The administrator's settings for the machine: the server, the format and the outbox folder, read
// from the policy values of the host's own key (MachineKey.h). Each value may be missing; one that
// is there must be right, or nothing is sent.

#include "host/delivery/FleetFormat.h"
#include "host/delivery/ServerUrl.h"

#include <string>

struct FleetPolicy {
  bool hasServer = false;
  ServerUrl server;
  bool hasFormat = false;
  FleetFormat format = FleetFormat::Ocs;
  std::wstring outbox; // empty: none set
};

// Reads the policy values. Throws Tavrin::Native::Exception naming the value when one is of
// another type than text, too long, unreadable, or not what it must be (a malformed URL, a format
// other than ocs or glpi, an empty text, a folder that is no absolute path).
FleetPolicy ReadFleetPolicy();
