/*
 * Maps the type number of an SMBIOS chassis structure to its listed name, and tells whether it is
 * a kind that is carried and runs from its own battery. ChassisTypeName indexes the name table by
 * type minus one, so the table's order is the numbering. IsNotebookChassis compares the type
 * against the few codes in the anonymous enum. Both take the byte as given, so a type with bit 7
 * set matches no name and no notebook kind.
 */
#include "native/formats/SmbiosChassis.h"

#include <cstddef>

namespace Tavrin {
namespace Native {

namespace {

// These are the codes IsNotebookChassis accepts. Each equals its name's 1-based place in
// ChassisTypeNames: Laptop, 0x09, is the ninth name.
enum ChassisType : std::uint8_t {
  Portable = 0x08,
  Laptop = 0x09,
  Notebook = 0x0A,
  HandHeld = 0x0B,
  SubNotebook = 0x0E,
  Tablet = 0x1E,
  Convertible = 0x1F,
  Detachable = 0x20,
};

// The names of the types 1 to 0x24, in order.
const char* const ChassisTypeNames[] = {
    "Other",
    "Unknown",
    "Desktop",
    "Low Profile Desktop",
    "Pizza Box",
    "Mini Tower",
    "Tower",
    "Portable",
    "Laptop",
    "Notebook",
    "Hand Held",
    "Docking Station",
    "All in One",
    "Sub Notebook",
    "Space-saving",
    "Lunch Box",
    "Main Server Chassis",
    "Expansion Chassis",
    "SubChassis",
    "Bus Expansion Chassis",
    "Peripheral Chassis",
    "RAID Chassis",
    "Rack Mount Chassis",
    "Sealed-case PC",
    "Multi-system chassis",
    "Compact PCI",
    "Advanced TCA",
    "Blade",
    "Blade Enclosure",
    "Tablet",
    "Convertible",
    "Detachable",
    "IoT Gateway",
    "Embedded PC",
    "Mini PC",
    "Stick PC",
};

} // namespace

std::optional<std::string> ChassisTypeName(std::uint8_t type) {
  // There are 36 names, so type 0x24 reads ChassisTypeNames[35], "Stick PC", and 0x25 is
  // unavailable. A name appended to the table extends the range with no other change.
  constexpr std::size_t known = sizeof ChassisTypeNames / sizeof ChassisTypeNames[0];
  if (type == 0 || type > known)
    return std::nullopt;
  return std::string(ChassisTypeNames[type - 1]);
}

bool IsNotebookChassis(std::uint8_t type) {
  switch (type) {
  case Portable:
  case Laptop:
  case Notebook:
  case HandHeld:
  case SubNotebook:
  case Tablet:
  case Convertible:
  case Detachable:
    return true;
  default:
    return false;
  }
}

} // namespace Native
} // namespace Tavrin
