#include "ExportedEntries.h"

namespace TestSupport {

namespace {

// The function the module holding the address exports under the name; null when none does.
NamedEntry::Address ExportedUnder(const char* name, NamedEntry::Address address) {
  HMODULE holder = nullptr;
  if (!address || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                          GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                      reinterpret_cast<LPCWSTR>(address), &holder))
    return nullptr;
  return reinterpret_cast<NamedEntry::Address>(GetProcAddress(holder, name));
}

} // namespace

std::vector<std::string> EntriesNotExportedUnderTheirNames(const std::vector<NamedEntry>& entries) {
  std::vector<std::string> wrong;
  for (const NamedEntry& entry : entries) {
    if (!entry.address || ExportedUnder(entry.name, entry.address) != entry.address)
      wrong.push_back(entry.name);
  }
  return wrong;
}

} // namespace TestSupport
