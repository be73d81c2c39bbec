#include "native/system/OSVersionRecord.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

OSVersionSnapshot ReadRecordVersion() {
  OSVersionSnapshot version;
  ReadSystemVersion(version, false); // a failure leaves the zero record
  if (version.platformId == VER_PLATFORM_WIN32_NT)
    version.processorArchitecture = ReadProcessorArchitecture(false);
  return version;
}

} // namespace

OSVersionRecord::OSVersionRecord() : OSVersionRecord(ReadRecordVersion()) {}

OSVersionRecord::OSVersionRecord(const OSVersionSnapshot& version)
    : MajorVersion(version.majorVersion), MinorVersion(version.minorVersion),
      BuildNumber(version.buildNumber), PlatformId(version.platformId), CSDVersion(version.csdVersion) {
  // Windows 95 OSR2 and Windows 98 Second Edition mark themselves in the service-pack text's
  // second character.
  const auto servicePackMark = [this](wchar_t mark) {
    return CSDVersion.size() > 1 && CSDVersion[1] == mark;
  };
  switch (PlatformId) {
  case VER_PLATFORM_WIN32s:
    IsWin32s = true;
    break;
  case VER_PLATFORM_WIN32_WINDOWS:
    IsWin9x = true;
    IsWin95 = MinorVersion == 0;
    IsWin95OSR2 = IsWin95 && servicePackMark(L'C');
    IsWin98 = MinorVersion == 10;
    IsWin98SecondEdition = IsWin98 && servicePackMark(L'A');
    IsWin98FirstEdition = IsWin98 && !IsWin98SecondEdition;
    IsWinMe = MinorVersion == 90;
    break;
  case VER_PLATFORM_WIN32_NT:
    IsWinNT = true;
    IsWin2000 = MajorVersion == 5 && MinorVersion == 0;
    IsWinXP = MajorVersion == 5 && MinorVersion != 0;
    IsWinVista = MajorVersion == 6;
    IsX86 = version.processorArchitecture == PROCESSOR_ARCHITECTURE_INTEL;
    IsIA64 = version.processorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
    break;
  default:
    break;
  }
}

const OSVersionRecord& OSVersion() {
  static const OSVersionRecord record;
  return record;
}

namespace {
// Builds the record among the module's static objects, before any export of the module can run.
// Every module that reads the record links this file, and with it this initialiser.
[[maybe_unused]] const OSVersionRecord& recordBuiltAtLoad = OSVersion();
} // namespace

} // namespace Native
} // namespace Tavrin
