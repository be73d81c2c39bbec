#include "provider/DataProvider.h"
#include "provider/ProcessorReader.h"

#include "native/system/NativeSystemInfo.h"

#include <windows.h>

// One record per subkey of the processor key, in the registry's order.
unsigned long DataProvider::FetchCpuInfoFromRegistry(CpuRegistryInfoCollection* processors) {
  return ProcessorReader(HKEY_LOCAL_MACHINE, CpuInfo::ProcessorsKeyPath)
      .Read(*processors, L"DataProvider::FetchCpuInfoFromRegistry");
}

// The count is every processor the machine has (a 32-bit process sees at most 32 of them in the
// system information); the other fields are the system information's.
unsigned long DataProvider::FetchCpuInfoFromSystem(_CpuSystemInfo* system) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  system->NumberOfProcessors = Tavrin::Native::ReadProcessorCount();
  system->ProcessorArchitecture = info.wProcessorArchitecture;
  system->ProcessorLevel = info.wProcessorLevel;
  system->ProcessorRevision = info.wProcessorRevision;
  system->PageSize = info.dwPageSize;
  return system->NumberOfProcessors;
}
