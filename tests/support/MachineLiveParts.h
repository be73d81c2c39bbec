#pragma once
// The live objects of every data-model class that a MachineInfo is made of, as one comparable
// record: a test compares it before and after to show that everything made was freed. Header
// only: the programs that include it link DataModel.dll.

#include "model/MachineInfo.h"

#include <vector>

namespace TestSupport {

inline std::vector<long> MachineLiveParts() {
  return {
      MachineInfo::LiveObjects(),      CpuInfo::LiveObjects(),     CpuRegistryInfoCollection::LiveObjects(),
      _CpuRegistryInfo::LiveObjects(), MemoryInfo::LiveObjects(),  OSVersionInfo::LiveObjects(),
      PCTypeInfo::LiveObjects(),       LanguageInfo::LiveObjects()};
}

} // namespace TestSupport
