#pragma once
// Checks a table of real platform calls: each entry must be the function that the module holding
// its address exports under the entry's own name. Two entries of one type swapped in a table's
// Real() compile, and a scripted fake never meets the real entries; this finds them.

#include <windows.h>

#include <string>
#include <vector>

namespace TestSupport {

struct NamedEntry {
  using Address = void (*)(); // any function's address, as a cast to it keeps it
  const char* name;
  Address address;
};

// The names of the entries that are not the function exported under their name (an empty entry,
// or one that lies in no module, is not either), in the order given.
std::vector<std::string> EntriesNotExportedUnderTheirNames(const std::vector<NamedEntry>& entries);

} // namespace TestSupport

// One entry of a table with its name, for EntriesNotExportedUnderTheirNames.
#define TAVRIN_NAMED_ENTRY(table, entry)                                                                     \
  TestSupport::NamedEntry { #entry, reinterpret_cast < TestSupport::NamedEntry::Address>((table).entry) }
