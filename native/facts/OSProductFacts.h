#pragma once
// What a product name of the running Windows is worked out from: the true version, the product
// type and edition, the native architecture and the release's own registry entries. The name
// itself (OSProductName) is a pure function of these facts.

#include <string>

namespace Tavrin {
namespace Native {

struct OSProductFacts {
  unsigned long majorVersion = 0;
  unsigned long minorVersion = 0;
  unsigned long buildNumber = 0;
  unsigned long platformId = 0;             // 2 NT
  std::wstring csdVersion;                  // the service-pack text, empty when there is none
  unsigned char productType = 0;            // 1 workstation, 2 domain controller, 3 server
  bool hasProductKind = false;              // GetProductInfo was found and answered
  unsigned long productKind = 0;            // its answer, a PRODUCT_ constant
  unsigned short processorArchitecture = 0; // native: 0 x86, 5 ARM, 6 Itanium, 9 x64, 12 ARM64
  // HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion, as stored (empty when missing or not text).
  std::wstring displayVersion;         // "23H2"
  std::wstring releaseId;              // "1909", the older name of the same
  bool hasUpdateBuildRevision = false; // UBR is a REG_DWORD
  unsigned long updateBuildRevision = 0;
};

// Asks the running system. The version comes from RtlGetVersion (ntdll.dll, looked up at run
// time), which reports the true version also to a program that declares no supported releases;
// GetVersionExW serves only where ntdll has no RtlGetVersion. Never fails: what cannot be read
// keeps its zero or empty value.
OSProductFacts ReadOSProductFacts();
// The running system as its users name it: OSProductName of ReadOSProductFacts. Never empty.
std::wstring ReadOSProductName();

} // namespace Native
} // namespace Tavrin
