/*
 * Turns drive numbers into text: a drive type indexes a fixed table of names, and a serial number
 * is printed as two hexadecimal halves.
 */
#include "native/facts/DriveText.h"

#include <cwchar>

namespace Tavrin {
namespace Native {

std::wstring DriveTypeName(unsigned int type) {
  static const wchar_t* const names[] = {L"unknown", L"no root directory", L"removable", L"fixed", L"network",
                                         L"CD-ROM",  L"RAM disk"};
  if (type < sizeof names / sizeof names[0])
    return names[type];
  return L"type " + std::to_wstring(type);
}

std::wstring VolumeSerialText(unsigned long serialNumber) {
  wchar_t text[16];
  // 0x1234ABCD gives "1234-ABCD". The nine characters and the terminator fit in 16.
  swprintf(text, 16, L"%04lX-%04lX", (serialNumber >> 16) & 0xFFFF, serialNumber & 0xFFFF);
  return text;
}

} // namespace Native
} // namespace Tavrin
