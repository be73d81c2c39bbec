/*
 * Defines the registry key path and value names for processor data, and a CpuInfo that deletes
 * both of its parts when destroyed, so it must be their only owner.
 */
#include "model/CpuInfo.h"

namespace {
// One counter shared by every CpuInfo; LiveObjects reads it.
LiveCounter counter;
} // namespace

const CString CpuInfo::ProcessorsKeyPath = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
const CString CpuInfo::FrequencyValue = L"~MHz";
const CString CpuInfo::IdentifierValue = L"Identifier";
const CString CpuInfo::PlatformIdValue = L"Platform ID";
const CString CpuInfo::ProcessorNameValue = L"ProcessorNameString";
const CString CpuInfo::VendorIdValue = L"VendorIdentifier";

CpuInfo::CpuInfo(CpuRegistryInfoCollection* registry, _CpuSystemInfo* system)
    : registry(registry), system(system), live(counter) {}

CpuInfo::~CpuInfo() {
  delete registry;
  delete system;
}

long CpuInfo::LiveObjects() { return counter.Live(); }
