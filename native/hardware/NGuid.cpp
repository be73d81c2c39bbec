#include "native/hardware/NGuid.h"

#include "native/hardware/SetupClassGuids.h"

#include <windows.h>

#include <objbase.h>
#include <setupapi.h>

namespace Tavrin {
namespace Native {

bool NGuid::IsNull() const { return *this == GUID{}; }

namespace {
// The platform's limits: a class name (MAX_CLASS_NAME_LEN) and a description (LINE_LEN), in
// characters with the terminator.
constexpr DWORD ClassNameLength = 32;
constexpr DWORD DescriptionLength = 256;
} // namespace

NGuid::NGuid(const wchar_t* classText) : GUID{} {
  if (!classText || classText[0] == 0)
    return;
  if (classText[0] == L'{') {
    // A text the parser rejects gives GUID_NULL, not whatever the parser left behind.
    GUID parsed{};
    if (SUCCEEDED(CLSIDFromString(classText, &parsed)))
      static_cast<GUID&>(*this) = parsed;
    return;
  }
  // A name borne by no class, or by more than one, gives GUID_NULL.
  GUID found{};
  DWORD required = 0;
  if (SetupDiClassGuidsFromNameW(classText, &found, 1, &required) && required == 1)
    static_cast<GUID&>(*this) = found;
}

std::wstring NGuid::ClassName() const {
  if (IsNull())
    return std::wstring();
  wchar_t buffer[ClassNameLength] = L"";
  SetupDiClassNameFromGuidW(this, buffer, ClassNameLength, nullptr);
  buffer[ClassNameLength - 1] = 0;
  if (buffer[0])
    return buffer;
  for (const SetupClass::FallbackName& row : SetupClass::FallbackNames) {
    if (*row.classGuid == *this)
      return row.name;
  }
  return std::wstring();
}

std::wstring NGuid::ClassDescription() const {
  if (IsNull())
    return std::wstring();
  wchar_t buffer[DescriptionLength] = L"";
  SetupDiGetClassDescriptionW(this, buffer, DescriptionLength, nullptr);
  buffer[DescriptionLength - 1] = 0;
  return buffer;
}

} // namespace Native
} // namespace Tavrin
