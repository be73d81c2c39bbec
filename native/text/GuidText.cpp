/*
 * Formats a GUID with StringFromGUID2 into a 64-character stack buffer, more than the 39 needed.
 */
#include "native/text/GuidText.h"

#include <windows.h>

#include <objbase.h>

namespace Tavrin {
namespace Native {

std::wstring GuidText(const GUID& guid) {
  wchar_t buffer[64] = L"";
  StringFromGUID2(guid, buffer, 64);
  return buffer;
}

} // namespace Native
} // namespace Tavrin
