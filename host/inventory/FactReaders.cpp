/*
 * Fills each reader with the matching native function so that a run reads the live system; tests
 * assign other functions to the same fields.
 */
#include "host/inventory/FactReaders.h"

#include "native/facts/FirmwareFacts.h"

FactReaders FactReaders::System() {
  FactReaders readers;
  readers.identity = Tavrin::Native::ReadIdentityFacts;
  readers.firmware = Tavrin::Native::ReadFirmwareFacts;
  readers.network = Tavrin::Native::ReadNetworkAdapters;
  readers.storage = Tavrin::Native::ReadDrives;
  readers.applications = Tavrin::Native::ReadInstalledApplications;
  return readers;
}
