#pragma once
// The module-wide record of the running Windows version: its numbers and family flags. The
// registry and device-setup code choose between the Windows 95/98/Me and the NT way of doing
// things by IsWin9x and IsWinNT.

#include "native/system/OSVersionSnapshot.h"

#include <string>

namespace Tavrin {
namespace Native {

class OSVersionRecord {
public:
  // Asks the running system: the plain version block, and on NT the processor architecture of
  // GetSystemInfo. A failing GetVersionExW leaves zero numbers (so only IsWin32s and IsX86 are set).
  OSVersionRecord();
  // Computes the record from given numbers: the version numbers, platform id and service-pack text
  // of the snapshot, and on NT its processor architecture.
  explicit OSVersionRecord(const OSVersionSnapshot& version);

  // The flags of one family are computed only for that family; every other flag stays false.
  bool IsWin32s = false;
  bool IsWin9x = false;
  bool IsWin95 = false;
  bool IsWin95OSR2 = false;
  bool IsWin98 = false;
  bool IsWin98FirstEdition = false;
  bool IsWin98SecondEdition = false;
  bool IsWinMe = false;
  bool IsWinNT = false;
  bool IsWin2000 = false;
  bool IsWinXP = false;
  bool IsWinVista = false;
  unsigned long MajorVersion = 0;
  unsigned long MinorVersion = 0;
  unsigned long BuildNumber = 0;
  unsigned long PlatformId = 0;
  std::wstring CSDVersion; // the service-pack text, empty when there is none
  bool IsX86 = true;
  bool IsIA64 = false;
};

// The module's one record, built among its static objects when the module loads (or by an earlier
// caller during that initialisation) and never changed afterwards.
const OSVersionRecord& OSVersion();

} // namespace Native
} // namespace Tavrin
