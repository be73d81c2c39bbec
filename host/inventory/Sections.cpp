/*
 * Maps each Section to its --only name and its description through one table indexed by the
 * enumeration's value, and builds the set of all sections from AllSections.
 */
#include "host/inventory/Sections.h"

#include <cstring>

namespace {

struct SectionNames {
  Section section;
  const char* option;
  const char* description;
};

// In the order of the enumeration.
constexpr SectionNames Names[] = {
    {Section::Identity, "identity", "computer identity"},
    {Section::Machine, "machine", "machine information"},
    {Section::Firmware, "firmware", "firmware"},
    {Section::Monitors, "monitors", "monitors"},
    {Section::Devices, "devices", "connected devices"},
    {Section::Network, "network", "network adapters"},
    {Section::Storage, "storage", "drives"},
    {Section::Applications, "applications", "installed applications"},
    {Section::Recent, "recent", "recent documents"},
    {Section::Documents, "documents", "user documents"},
};

// Indexing by the enumerator's value needs the table to hold every enumerator in enumeration
// order; e.g. Section::Firmware is 2 and picks the third row.
const SectionNames& NamesOf(Section section) { return Names[static_cast<unsigned>(section)]; }

} // namespace

const char* OptionName(Section section) { return NamesOf(section).option; }

const char* Description(Section section) { return NamesOf(section).description; }

// A linear scan of the table with a case-insensitive comparison, so "Monitors" finds
// Section::Monitors; on false, section is left untouched.
bool SectionFromOptionName(const std::string& name, Section& section) {
  for (const SectionNames& names : Names)
    if (_stricmp(name.c_str(), names.option) == 0) {
      section = names.section;
      return true;
    }
  return false;
}

// Each member of AllSections sets one bit at its enumerator's value.
SectionSet SectionSet::All() {
  SectionSet all;
  for (Section section : AllSections)
    all.Add(section);
  return all;
}
