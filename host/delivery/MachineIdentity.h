#pragma once
// The machine's ids as the servers know it, kept in the state values of the host's own key
// (MachineKey.h) so that every run gives the same: a new id would make a new computer on the
// server. Made on the first run that needs them; a run without the rights to write the key
// (a user who is no administrator) can read them once they exist.
//
// Never does a run use an id it did not keep. Each throws Tavrin::Native::Exception when:
// - the kept value is not an id of the right shape (another type, too long, a text of another
//   shape): it is not replaced, since a replacement is a new computer; the message names the value
//   and says to delete it to have a new one made;
// - none is kept and the key cannot be written: the message says to run once as an administrator;
// - the computer's name cannot be read (the device id).

#include <string>

// "<host name>-YYYY-MM-DD-HH-MM-SS" (UTF-8). The host name is the computer's own DNS host name
// (GetComputerNameExW, ComputerNamePhysicalDnsHostname: the machine's, not a cluster's), read on
// every run; the time part (UTC, when the id was made) is kept in DeviceIdTime.
std::string MachineDeviceId();

// The GLPI agent id (CoCreateGuid, in lower case without braces), kept in AgentId.
std::string MachineAgentId();
