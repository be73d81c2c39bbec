#pragma once
// What the system reports about its version, as plain numbers, and the calls that read them. The
// display text and the version record are computed from a snapshot, so both can be worked out
// (and tested) for any version without asking the system.

#include "native/system/NativeSystemInfo.h" // ReadProcessorArchitecture

#include <string>

namespace Tavrin {
namespace Native {

struct OSVersionSnapshot {
  unsigned long majorVersion = 0;
  unsigned long minorVersion = 0;
  unsigned long buildNumber = 0;
  unsigned long platformId = 0;        // 0 Win32s, 1 Windows 95/98/Me, 2 NT
  std::wstring csdVersion;             // the service-pack text, empty when there is none
  unsigned short servicePackMajor = 0; // from the extended version block only
  unsigned char productType = 0;       // 1 workstation, 2 domain controller, 3 server
  unsigned short suiteMask = 0;
  unsigned short processorArchitecture = 0; // 0 x86, 6 Itanium, 9 x64
  bool hasProductKind = false;              // GetProductInfo was found and asked
  unsigned long productKind = 0;            // its answer
  bool isServerR2 = false;                  // GetSystemMetrics(SM_SERVERR2) is non-zero
};

// Fills the version numbers, platform id and service-pack text with GetVersionExW. The extended
// block (size 284) also gives the service-pack major number, product type and suite mask; the
// plain block (size 276) leaves them 0. Returns GetVersionExW's result; after a failure the fields
// it would have filled hold 0 and an empty text.
int ReadSystemVersion(OSVersionSnapshot& version, bool extended);

// Asks GetProductInfo (looked up in kernel32.dll) for the product kind of version 6.0. False, and
// the kind left alone, when kernel32.dll has no such function.
bool ReadProductKind(unsigned long& kind);

} // namespace Native
} // namespace Tavrin
