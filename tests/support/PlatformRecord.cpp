/*
 * Makes a version record whose platform id is the given one, with version 4.10 for id 1 and 5.1
 * for every other id.
 */
#include "tests/support/PlatformRecord.h"

namespace TestSupport {

Tavrin::Native::OSVersionRecord RecordOfPlatform(unsigned long platformId) {
  Tavrin::Native::OSVersionSnapshot snapshot;
  snapshot.majorVersion = platformId == 1 ? 4 : 5;
  snapshot.minorVersion = platformId == 1 ? 10 : 1;
  snapshot.platformId = platformId;
  return Tavrin::Native::OSVersionRecord(snapshot);
}

} // namespace TestSupport
