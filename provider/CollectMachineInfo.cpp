#include "provider/DataProvider.h"

#include "native/core/Contract.h"
#include "native/system/OSServices.h"

#include <windows.h>

#include <memory>

using Tavrin::Native::CheckPrecondition;
using Tavrin::Native::OSServices;

// Processors, memory, operating system, computer kind and languages, polling after each part.
// The parts are held by owners until the MachineInfo takes them over, so whatever ends the
// collection early (the callback's cancellation or a failure) deletes every part made so far and
// the exception goes on unchanged.
MachineInfo* DataProvider::CollectMachineInfo() {
  std::unique_ptr<CpuRegistryInfoCollection> processors(new CpuRegistryInfoCollection);
  std::unique_ptr<_CpuSystemInfo> system(new _CpuSystemInfo{});
  const unsigned long nbProcessorsFromRegistry = FetchCpuInfoFromRegistry(processors.get());
  const unsigned long nbProcessorsFromSystem = FetchCpuInfoFromSystem(system.get());
  CheckPrecondition(nbProcessorsFromRegistry == nbProcessorsFromSystem,
                    L"DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != nbProcessorsFromSystem)");
  std::unique_ptr<CpuInfo> cpu(new CpuInfo(processors.get(), system.get()));
  processors.release(); // the CpuInfo owns both now
  system.release();
  Poll();

  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  CheckPrecondition(GlobalMemoryStatusEx(&status) == 1,
                    L"DataProvider::CollectMachineInfo (GlobalMemoryStatusEx() failed)");
  std::unique_ptr<MemoryInfo> memory(new MemoryInfo(status.ullTotalPhys));
  Poll();

  wchar_t displayText[256] = L"";
  OSServices::GetOSDisplayString(displayText, 256);
  std::unique_ptr<OSVersionInfo> os(new OSVersionInfo(displayText));
  Poll();

  std::unique_ptr<PCTypeInfo> pcType(GetPCType());
  Poll();

  std::unique_ptr<LanguageInfo> languages(
      new LanguageInfo(GetSystemDefaultLangID(), GetSystemDefaultUILanguage(), GetUserDefaultLangID(),
                       GetUserDefaultUILanguage()));
  Poll();

  MachineInfo* machine = new MachineInfo(cpu.get(), memory.get(), os.get(), pcType.get(), languages.get());
  cpu.release(); // the MachineInfo owns the five parts now
  memory.release();
  os.release();
  pcType.release();
  languages.release();
  return machine;
}
