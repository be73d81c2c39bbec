/*
 * Builds a readable name for an operating system version from a snapshot of its numbers.
 * AppendReleaseName names NT 5.0 through 6.0, using Edition60 and ServerEdition52 for the edition
 * part. OSDisplayText then appends the service pack text and the build number. Versions outside NT
 * 5 and later, and NT versions with no name here, get DiagnosticText, a list of their raw numbers.
 * AppendOSDisplayText writes the same text into a caller's fixed buffer, cut to fit.
 */
#include "native/system/OSDisplayText.h"

#include "native/system/BoundedText.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

// A number as the C runtime's %d and %i print it.
std::wstring Decimal(unsigned long value) { return std::to_wstring(static_cast<int>(value)); }

// The edition of a version 6.0 system, by GetProductInfo's product kind.
const wchar_t* Edition60(unsigned long productKind) {
  // The table is searched linearly. A product kind not listed gives an empty edition, so the name
  // ends with the release name alone.
  static const struct {
    unsigned long kind;
    const wchar_t* text;
  } editions[] = {
      {PRODUCT_ULTIMATE, L"Ultimate Edition"},
      {PRODUCT_HOME_BASIC, L"Home Basic Edition"},
      {PRODUCT_HOME_PREMIUM, L"Home Premium Edition"},
      {PRODUCT_ENTERPRISE, L"Enterprise Edition"},
      {PRODUCT_BUSINESS, L"Business Edition"},
      {PRODUCT_STANDARD_SERVER, L"Standard Edition"},
      {PRODUCT_DATACENTER_SERVER, L"Datacenter Edition"},
      {PRODUCT_SMALLBUSINESS_SERVER, L"Small Business Server"},
      {PRODUCT_ENTERPRISE_SERVER, L"Enterprise Edition"},
      {PRODUCT_STARTER, L"Starter Edition"},
      {PRODUCT_DATACENTER_SERVER_CORE, L"Datacenter Edition (core installation)"},
      {PRODUCT_STANDARD_SERVER_CORE, L"Standard Edition (core installation)"},
      {PRODUCT_ENTERPRISE_SERVER_CORE, L"Enterprise Edition (core installation)"},
      {PRODUCT_ENTERPRISE_SERVER_IA64, L"Enterprise Edition for Itanium-based Systems"},
      {PRODUCT_WEB_SERVER, L"Web Server Edition"},
      {PRODUCT_CLUSTER_SERVER, L"Cluster Server Edition"},
      {PRODUCT_SMALLBUSINESS_SERVER_PREMIUM, L"Small Business Server Premium Edition"},
  };
  for (const auto& edition : editions) {
    if (edition.kind == productKind)
      return edition.text;
  }
  return L"";
}

// The edition of a version 5.2 server, by processor architecture and suite mask.
const wchar_t* ServerEdition52(unsigned short architecture, unsigned short suiteMask) {
  // The two flags are tested per architecture. On x64 a mask with neither flag gives Standard x64
  // Edition, while on Itanium it gives no edition at all.
  const bool datacenter = suiteMask & VER_SUITE_DATACENTER;
  const bool enterprise = suiteMask & VER_SUITE_ENTERPRISE;
  if (architecture == PROCESSOR_ARCHITECTURE_IA64) {
    if (datacenter)
      return L"Datacenter Edition for Itanium-based Systems";
    if (enterprise)
      return L"Enterprise Edition for Itanium-based Systems";
    return L"";
  }
  if (architecture == PROCESSOR_ARCHITECTURE_AMD64) {
    if (datacenter)
      return L"Datacenter x64 Edition";
    if (enterprise)
      return L"Enterprise x64 Edition";
    return L"Standard x64 Edition";
  }
  // On the remaining architectures the compute cluster bit wins over datacenter and enterprise.
  // Example: a mask with both the compute and datacenter bits gives Compute Cluster Edition.
  if (suiteMask & VER_SUITE_COMPUTE_SERVER)
    return L"Compute Cluster Edition";
  if (datacenter)
    return L"Datacenter Edition";
  if (enterprise)
    return L"Enterprise Edition";
  if (suiteMask & VER_SUITE_BLADE)
    return L"Web Edition";
  return L"Standard Edition";
}

// Appends the release and edition names of a known NT version; false for any other version.
bool AppendReleaseName(const OSVersionSnapshot& version, std::wstring& text) {
  const unsigned long major = version.majorVersion;
  const unsigned long minor = version.minorVersion;
  const bool workstation = version.productType == VER_NT_WORKSTATION;
  const unsigned short architecture = version.processorArchitecture;
  // Example: version 6.0, a server product type, PRODUCT_DATACENTER_SERVER and an AMD64
  // architecture give "Windows Server 2008 Datacenter Edition, 64-bit". Architectures other than
  // AMD64 and Intel get no bitness suffix.
  if (major == 6 && minor == 0) {
    text += workstation ? L"Windows Vista " : L"Windows Server 2008 ";
    if (version.hasProductKind)
      text += Edition60(version.productKind);
    if (architecture == PROCESSOR_ARCHITECTURE_AMD64)
      text += L", 64-bit";
    else if (architecture == PROCESSOR_ARCHITECTURE_INTEL)
      text += L", 32-bit";
    return true;
  }
  if (major == 5 && minor == 2) {
    // The storage server test compares the whole suite mask for equality rather than one bit, so a
    // mask carrying any other bit falls through to the later branches.
    if (version.isServerR2)
      text += L"Windows Server 2003 R2, ";
    else if (version.suiteMask == VER_SUITE_STORAGE_SERVER)
      text += L"Windows Storage Server 2003";
    else if (workstation && architecture == PROCESSOR_ARCHITECTURE_AMD64)
      text += L"Windows XP Professional x64 Edition";
    else
      text += L"Windows Server 2003, ";
    // Only non-workstation product types get an edition, chosen by ServerEdition52 from the
    // architecture and the suite mask.
    if (!workstation)
      text += ServerEdition52(architecture, version.suiteMask);
    return true;
  }
  if (major == 5 && minor == 1) {
    text += L"Windows XP ";
    text += (version.suiteMask & VER_SUITE_PERSONAL) ? L"Home Edition" : L"Professional";
    return true;
  }
  if (major == 5 && minor == 0) {
    text += L"Windows 2000 ";
    if (workstation)
      text += L"Professional";
    else if (version.suiteMask & VER_SUITE_DATACENTER)
      text += L"Datacenter Server";
    else if (version.suiteMask & VER_SUITE_ENTERPRISE)
      text += L"Advanced Server";
    else
      text += L"Server";
    return true;
  }
  return false;
}

// The numbers of a version that has no name here.
std::wstring DiagnosticText(const OSVersionSnapshot& version) {
  // Each number goes through Decimal, so a value above INT_MAX prints as a negative number, the
  // way %d would print it.
  std::wstring text = L"PlatformId=" + Decimal(version.platformId) + L", BuildNumber=" +
                      Decimal(version.buildNumber) + L", MajorVersion=" + Decimal(version.majorVersion) +
                      L", MinorVersion=" + Decimal(version.minorVersion) + L", ProductType=" +
                      Decimal(version.productType) + L", SuiteMask=" + Decimal(version.suiteMask);
  text += L", ProcessorArchitecture=" + Decimal(version.processorArchitecture);
  if (version.servicePackMajor != 0)
    text += L", Service Pack=" + version.csdVersion;
  return text;
}

} // namespace

// Example: NT 5.1, a suite mask without VER_SUITE_PERSONAL, csdVersion "Service Pack 3" and build
// 2600 give "Windows XP Professional Service Pack 3 (build 2600)".
std::wstring OSDisplayText(const OSVersionSnapshot& version) {
  // Only NT from Windows 2000 on has names, a service pack and a build part.
  if (version.platformId != VER_PLATFORM_WIN32_NT || version.majorVersion < 5)
    return DiagnosticText(version);
  std::wstring text;
  // An NT version of 5 or later with no name here gets the diagnostic numbers, but the service
  // pack and build parts are still appended after them.
  if (!AppendReleaseName(version, text))
    text += DiagnosticText(version);
  if (!version.csdVersion.empty())
    text += L" " + version.csdVersion;
  text += L" (build " + Decimal(version.buildNumber) + L")";
  return text;
}

void AppendOSDisplayText(const OSVersionSnapshot& version, wchar_t* buffer, std::size_t capacity) {
  // The whole text is built first and then cut to the room left in the buffer, with no report when
  // it does not fit.
  AppendBounded(buffer, capacity, OSDisplayText(version));
}

} // namespace Native
} // namespace Tavrin
