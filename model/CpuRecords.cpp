/*
 * Sets up the processor records and their owning list, each with its own live counter so tests can
 * check records and lists apart.
 */
#include "model/CpuRecords.h"

namespace {
LiveCounter recordCounter;
LiveCounter collectionCounter;
} // namespace

// Both numbers start at 0, so a record holds UnavailableNumber only where its maker stores it.
_CpuRegistryInfo::_CpuRegistryInfo() : Frequency(0), PlatformId(0), live(recordCounter) {}

_CpuRegistryInfo::~_CpuRegistryInfo() = default;

long _CpuRegistryInfo::LiveObjects() { return recordCounter.Live(); }

CpuRegistryInfoCollection::CpuRegistryInfoCollection() : live(collectionCounter) {}

// Clear runs here so the records are deleted before the std::list base drops its pointers.
CpuRegistryInfoCollection::~CpuRegistryInfoCollection() { Clear(); }

long CpuRegistryInfoCollection::LiveObjects() { return collectionCounter.Live(); }

// No null check: a null record is appended, and deleting it later in Clear does nothing.
void CpuRegistryInfoCollection::Add(_CpuRegistryInfo* record) { push_back(record); }

void CpuRegistryInfoCollection::Clear() {
  for (_CpuRegistryInfo* record : *this)
    delete record;
  clear();
}
