#pragma once
// The OCS Inventory NG document: the inventory of the snapshot as an OCS server reads it (the
// element names and the server's rules are in tests/fleet/OCS-FORMAT.md), UTF-8:
//
//   <?xml version="1.0" encoding="UTF-8" ?><REQUEST><DEVICEID>id</DEVICEID>
//   <QUERY>INVENTORY</QUERY><CONTENT>...</CONTENT></REQUEST>
//
// CONTENT holds HARDWARE (always: the computer's names, user, operating system, processors, memory,
// first IPv4 address and gateway, UUID, and CHECKSUM 4194303, which tells the server that every
// section changed, so it rewrites each one sent), then, from the sections collected: BIOS (the
// firmware), CPUS (one per processor the registry lists), MEMORIES (one element: the total),
// MONITORS (the monitor devices and their EDID facts), VIDEOS, INPUTS, CONTROLLERS, USBDEVICES and
// BATTERIES (from the devices, by setup class and instance id), SOFTWARES (every application of
// every scope), NETWORKS (one per IPv4 address of each adapter, one for an adapter without) and
// DRIVES. A fact that was not collected or could not be read has no element (an empty one would
// count as absent anyway); nothing is made up in its place. The numbers the server pastes into its
// SQL (MEMORY, PROCESSORS, PROCESSORN) are plain integers or absent.
//
// The server holds one row of USBDEVICES and of BATTERIES per computer: a second element stores a
// row of NULLs. So each carries one device, the first of the device list that fits; the rest
// are in the JSON report only.

#include <string>

class Inventory;

std::string OcsReport(const Inventory& inventory, const std::string& deviceId);
