#pragma once
// The chassis types of the SMBIOS system enclosure structure (type 3): their names, and which of
// them are notebooks.

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin {
namespace Native {

// The type's name as the SMBIOS reference lists it ("Desktop", "Notebook", "Sub Notebook", ...), for
// the types 1 ("Other") to 0x24 ("Stick PC"); unavailable for 0 and for types newer than that list.
std::optional<std::string> ChassisTypeName(std::uint8_t type);

// Whether the type is a machine made to be carried and run from its own battery: Portable, Laptop,
// Notebook, Hand Held, Sub Notebook, Tablet, Convertible and Detachable. Left out are the Docking
// Station (the notebook docked in it reports its own chassis), the Lunch Box (a mains-powered
// luggable of the 1980s), the All in One and the Mini and Stick PCs (small, but mains-powered), and
// "Other" and "Unknown", which say nothing.
bool IsNotebookChassis(std::uint8_t type);

} // namespace Native
} // namespace Tavrin
