#pragma once
// The texts of drive facts: the name of a drive type and a volume's serial number as Windows shows
// it. Pure functions of the numbers.

#include <string>

namespace Tavrin {
namespace Native {

// A GetDriveTypeW answer: "unknown", "no root directory", "removable", "fixed", "network",
// "CD-ROM", "RAM disk"; any other number gives "type N".
std::wstring DriveTypeName(unsigned int type);
// "1234-ABCD": the high and the low 16 bits in upper-case hexadecimal.
std::wstring VolumeSerialText(unsigned long serialNumber);

} // namespace Native
} // namespace Tavrin
