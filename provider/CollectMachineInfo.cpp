#include "provider/CancelPoll.h"
#include "provider/DataProvider.h"

#include "native/core/Contract.h"
#include "native/core/HandOff.h"
#include "native/core/SystemCall.h"
#include "native/system/OSServices.h"

#include <windows.h>

#include <memory>

using Tavrin::Native::CheckPrecondition;
using Tavrin::Native::CheckSystemCall;
using Tavrin::Native::HandOffTo;
using Tavrin::Native::OSServices;

namespace {

// The five parts while they are made. Whatever ends the collection early (the callback's
// cancellation or a failure) deletes the parts made so far in the order they are made:
// processors, memory, operating system, computer kind, languages.
struct Parts {
  std::unique_ptr<CpuInfo> cpu;
  std::unique_ptr<MemoryInfo> memory;
  std::unique_ptr<OSVersionInfo> os;
  std::unique_ptr<PCTypeInfo> pcType;
  std::unique_ptr<LanguageInfo> languages;

  Parts() = default;
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;
  ~Parts() {
    cpu.reset();
    memory.reset();
    os.reset();
    pcType.reset();
    languages.reset();
  }
};

} // namespace

// Processors, memory, operating system, computer kind and languages, polling after each part.
// The parts are held until the MachineInfo takes them over; the exception that ends a collection
// early goes on unchanged.
MachineInfo* DataProvider::CollectMachineInfo() {
  const CancelPoll poll(cancelCallback);
  Parts parts;
  std::unique_ptr<CpuRegistryInfoCollection> processors(new CpuRegistryInfoCollection);
  std::unique_ptr<_CpuSystemInfo> system(new _CpuSystemInfo{});
  const unsigned long nbProcessorsFromRegistry = FetchCpuInfoFromRegistry(processors.get());
  const unsigned long nbProcessorsFromSystem = FetchCpuInfoFromSystem(system.get());
  CheckPrecondition(nbProcessorsFromRegistry == nbProcessorsFromSystem,
                    L"DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != nbProcessorsFromSystem)");
  parts.cpu = HandOffTo<CpuInfo>(processors, system);
  poll();

  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  CheckSystemCall(GlobalMemoryStatusEx(&status) != FALSE,
                  L"DataProvider::CollectMachineInfo (GlobalMemoryStatusEx() failed)");
  parts.memory.reset(new MemoryInfo(status.ullTotalPhys));
  poll();

  wchar_t displayText[256] = L"";
  OSServices::GetOSDisplayString(displayText, 256);
  parts.os.reset(new OSVersionInfo(displayText));
  poll();

  parts.pcType.reset(GetPCType());
  poll();

  parts.languages.reset(new LanguageInfo(GetSystemDefaultLangID(), GetSystemDefaultUILanguage(),
                                         GetUserDefaultLangID(), GetUserDefaultUILanguage()));
  poll();

  // The MachineInfo takes the five parts over; the caller owns it.
  return HandOffTo<MachineInfo>(parts.cpu, parts.memory, parts.os, parts.pcType, parts.languages).release();
}
