#include "provider/DataProvider.h"
#include "provider/RegistryText.h"

#include "native/core/Contract.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/system/Kernel32Function.h"

#include <windows.h>

#include <memory>

using Tavrin::Native::CheckPrecondition;
using Tavrin::Native::Kernel32Function;
using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;

namespace {

const wchar_t* const InvalidKeyText = L"DataProvider::FetchCpuInfoFromRegistry (Invalid registry key)";
constexpr uint32_t Unreadable = 0xFFFFFFFF;

// Only a DWORD-typed value of four bytes or more is a number: a text such as "2600", or a binary
// value, is as unreadable as a missing one.
uint32_t NumberValue(const NRegistryKey& key, const CString& name) {
  NRegistryValue value;
  if (!key.QueryValue(name, value) || !value.IsDwordType() || value.Size() < 4)
    return Unreadable;
  return value.GetDword();
}

// The processors the system has. A 32-bit process sees at most 32 of them in the system
// information, so the count of every processor group is asked where the system can answer it.
DWORD ProcessorCount(const SYSTEM_INFO& info) {
  auto activeProcessorCount = Kernel32Function<DWORD(WINAPI*)(WORD)>("GetActiveProcessorCount");
  if (activeProcessorCount) {
    const DWORD count = activeProcessorCount(ALL_PROCESSOR_GROUPS);
    if (count)
      return count;
  }
  SYSTEM_INFO native = info;
  auto nativeSystemInfo = Kernel32Function<void(WINAPI*)(LPSYSTEM_INFO)>("GetNativeSystemInfo");
  if (nativeSystemInfo)
    nativeSystemInfo(&native);
  return native.dwNumberOfProcessors;
}

} // namespace

// One record per subkey of the processor key, in the registry's order.
unsigned long DataProvider::FetchCpuInfoFromRegistry(CpuRegistryInfoCollection* processors) {
  processors->Clear();
  NRegistryKey processorsKey(NRegistryKey::Open(HKEY_LOCAL_MACHINE, CpuInfo::ProcessorsKeyPath, KEY_READ));
  if (!processorsKey.IsOpen())
    CheckPrecondition(false, InvalidKeyText);
  unsigned long count = 0;
  std::wstring name;
  for (DWORD index = 0; processorsKey.NextSubKey(index, name); ++index) {
    ++count;
    NRegistryKey processorKey(
        NRegistryKey::Open(HKEY_LOCAL_MACHINE, CpuInfo::ProcessorsKeyPath + name.c_str(), KEY_READ));
    if (!processorKey.IsOpen())
      CheckPrecondition(false, InvalidKeyText);
    std::unique_ptr<_CpuRegistryInfo> record(new _CpuRegistryInfo);
    record->Frequency = NumberValue(processorKey, CpuInfo::FrequencyValue);
    record->Identifier = TrimmedString(processorKey, CpuInfo::IdentifierValue);
    record->PlatformId = NumberValue(processorKey, CpuInfo::PlatformIdValue);
    record->ProcessorName = TrimmedString(processorKey, CpuInfo::ProcessorNameValue);
    record->VendorId = TrimmedString(processorKey, CpuInfo::VendorIdValue);
    processorKey.Close();
    processors->Add(record.get());
    record.release(); // the collection owns it now
  }
  processorsKey.Close();
  return count;
}

unsigned long DataProvider::FetchCpuInfoFromSystem(_CpuSystemInfo* system) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  system->NumberOfProcessors = ProcessorCount(info);
  system->ProcessorArchitecture = info.wProcessorArchitecture;
  system->ProcessorLevel = info.wProcessorLevel;
  system->ProcessorRevision = info.wProcessorRevision;
  system->PageSize = info.dwPageSize;
  return system->NumberOfProcessors;
}
