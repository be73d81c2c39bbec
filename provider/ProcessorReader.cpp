/*
 * Reads processor records from the registry. Read opens the processor key, walks its subkeys by
 * index, opens each one by appending the subkey name to the key path, and fills one
 * _CpuRegistryInfo from its number and text values before handing the record to the collection.
 * NumberValue turns a missing or wrongly typed value into UnavailableNumber. CheckOpen turns a key
 * that did not open into a precondition failure that carries the call site.
 */
#include "provider/ProcessorReader.h"

#include "provider/RegistryText.h"

#include "model/CpuInfo.h"
#include "native/core/Contract.h"
#include "native/core/HandOff.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"

#include <windows.h>

#include <memory>
#include <string>

using Tavrin::Native::CheckPrecondition;
using Tavrin::Native::HandOff;
using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;

namespace {

// Only a DWORD-typed value of four bytes or more is a number: a text such as "2600", or a binary
// value, is as unreadable as a missing one.
uint32_t NumberValue(const NRegistryKey& key, const CString& name) {
  NRegistryValue value;
  if (!key.QueryValue(name, value) || !value.IsDwordType() || value.Size() < 4)
    return UnavailableNumber;
  return value.GetDword();
}

// With a false condition, CheckPrecondition throws PreconditionException with this text as its
// message, so Read's loop ends at the first key that did not open.
void CheckOpen(const NRegistryKey& key, const wchar_t* callSite) {
  if (!key.IsOpen())
    CheckPrecondition(false, (std::wstring(callSite) + L" (Invalid registry key)").c_str());
}

} // namespace

unsigned long ProcessorReader::Read(CpuRegistryInfoCollection& processors, const wchar_t* callSite) const {
  processors.Clear();
  const NRegistryKey processorsKey(NRegistryKey::Open(root, keyPath, KEY_READ));
  CheckOpen(processorsKey, callSite);
  unsigned long count = 0;
  std::wstring name;
  // The walk ends when NextSubKey reports no subkey at the index; count rises once per subkey
  // visited.
  for (DWORD index = 0; processorsKey.NextSubKey(index, name); ++index) {
    ++count;
    // keyPath already ends in a backslash, so a subkey named 0 gives the path keyPath followed by
    // 0.
    const NRegistryKey processorKey(NRegistryKey::Open(root, keyPath + name.c_str(), KEY_READ));
    CheckOpen(processorKey, callSite);
    std::unique_ptr<_CpuRegistryInfo> record(new _CpuRegistryInfo);
    record->Frequency = NumberValue(processorKey, CpuInfo::FrequencyValue);
    record->Identifier = TrimmedString(processorKey, CpuInfo::IdentifierValue);
    record->PlatformId = NumberValue(processorKey, CpuInfo::PlatformIdValue);
    record->ProcessorName = TrimmedString(processorKey, CpuInfo::ProcessorNameValue);
    record->VendorId = TrimmedString(processorKey, CpuInfo::VendorIdValue);
    // The record stays owned by the unique_ptr until Add succeeds, so a record the collection
    // refuses is still freed.
    HandOff(record, processors);
  }
  return count;
}
