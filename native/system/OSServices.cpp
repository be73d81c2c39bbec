/*
 * Answers questions about the running Windows version by asking the system each time. The display
 * string reads a fresh snapshot, adds only the edition facts that its naming needs, and hands it
 * to AppendOSDisplayText. The Vista and XP tests instead ask VerifyVersionInfoW to compare chosen
 * fields against a wanted version.
 */
#include "native/system/OSServices.h"

#include "native/core/Contract.h"
#include "native/system/OSDisplayText.h"
#include "native/system/OSVersionSnapshot.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

void OSServices::GetOSDisplayString(wchar_t* buffer, std::size_t capacity) {
  OSVersionSnapshot version;
  // A failed read throws before anything reaches the buffer, so the buffer keeps the text it had.
  CheckPrecondition(ReadSystemVersion(version, true) == TRUE,
                    L"OSServices::GetOSDisplayString (TRUE != GetVersionEx((OSVERSIONINFO *) &osvi)");
  // The architecture is filled in before the text is built, so the text can name the word size.
  version.processorArchitecture = ReadProcessorArchitecture(true);
  // Only the releases whose names depend on them need the edition lookups.
  if (version.platformId == VER_PLATFORM_WIN32_NT) {
    // Only 6.0 gets the product-kind lookup; hasProductKind records whether GetProductInfo was
    // found, and productKind stays 0 when it was not.
    if (version.majorVersion == 6 && version.minorVersion == 0)
      version.hasProductKind = ReadProductKind(version.productKind);
    // Only 5.2 releases can carry the R2 mark, so the metric is read for them alone.
    if (version.majorVersion == 5 && version.minorVersion == 2)
      version.isServerR2 = GetSystemMetrics(SM_SERVERR2) != 0;
  }
  AppendOSDisplayText(version, buffer, capacity);
}

int OSServices::IsWindowsVista() {
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwMajorVersion = 6;
  wanted.dwMinorVersion = 0;
  wanted.wProductType = VER_NT_WORKSTATION;
  ULONGLONG conditions = 0;
  // Each VerSetConditionMask call adds one field's comparison; VerifyVersionInfoW checks only the
  // fields named in its type mask, so the mask and the conditions must name the same fields.
  conditions = VerSetConditionMask(conditions, VER_MAJORVERSION, VER_EQUAL);
  conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_EQUAL);
  // Requiring VER_NT_WORKSTATION leaves the server releases of version 6.0 out.
  conditions = VerSetConditionMask(conditions, VER_PRODUCT_TYPE, VER_EQUAL);
  return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_PRODUCT_TYPE, conditions);
}

int OSServices::IsWindowsVista32Bit() {
  if (!IsWindowsVista())
    return FALSE;
  // The architecture is read only after the version test passes; a 6.0 workstation on any other
  // architecture gives FALSE.
  return ReadProcessorArchitecture(true) == PROCESSOR_ARCHITECTURE_INTEL;
}

// No product type is compared, so any edition of 5.1 counts.
int OSServices::IsWindowsXP() {
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwMajorVersion = 5;
  wanted.dwMinorVersion = 1;
  ULONGLONG conditions = 0;
  conditions = VerSetConditionMask(conditions, VER_MAJORVERSION, VER_EQUAL);
  conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_EQUAL);
  return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION, conditions);
}

} // namespace Native
} // namespace Tavrin
