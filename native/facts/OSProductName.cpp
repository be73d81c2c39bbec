/*
 * Composes the product name from OSProductFacts alone. NamedRelease picks the release name, the
 * family of edition wording and whether a feature-update name is shown, and EditionName looks up
 * the GetProductInfo kind. The feature update, the trimmed service-pack text, the build and the
 * word size follow, and each word is added only when it is not empty. For Windows 11 build 22631,
 * UBR 2861, kind PRODUCT_PROFESSIONAL, DisplayVersion "23H2" and x64, the result is "Windows 11
 * Pro 23H2 (build 22631.2861), 64-bit".
 */
#include "native/facts/OSProductName.h"

#include <windows.h>

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

// Kinds that MinGW's headers do not name yet.
constexpr unsigned long ProductDatacenterServerCoreSemiAnnual = 0x91;
constexpr unsigned long ProductStandardServerCoreSemiAnnual = 0x92;
constexpr unsigned long ProductDatacenterEvaluationServerCore = 0x9F;
constexpr unsigned long ProductStandardEvaluationServerCore = 0xA0;
constexpr unsigned long ProductProWorkstation = 0xA1;
constexpr unsigned long ProductProWorkstationN = 0xA2;
constexpr unsigned long ProductProForEducation = 0xA4;
constexpr unsigned long ProductProForEducationN = 0xA5;
constexpr unsigned long ProductEnterpriseMultiSession = 0xAF;
constexpr unsigned long ProductIotEnterprise = 0xBC;
constexpr unsigned long ProductIotEnterpriseLtsc = 0xBF;
constexpr unsigned long ProductDatacenterServerAzureEdition = 0x197;
constexpr unsigned long ProductDatacenterServerCoreAzureEdition = 0x198;

// Which names a release family gives its editions.
enum class Family { VistaAnd7, Windows8, Windows10AndLater };

// One edition by GetProductInfo's kind. Windows 8 and later call the professional edition "Pro";
// the basic edition of Windows 8 and 8.1 carries no name of its own, that of Windows 10 and 11 is
// "Home". A null text is the same as the one before it.
struct Edition {
  unsigned long kind;
  const wchar_t* text;
  // Replaces text for the Windows8 and Windows10AndLater families: PRODUCT_PROFESSIONAL is
  // "Professional" under Vista and 7, and "Pro" after.
  const wchar_t* windows8Text;
  // Replaces either text for Windows10AndLater only: PRODUCT_CORE gives no word on Windows 8 and
  // 8.1, and "Home" on Windows 10 and 11.
  const wchar_t* windows10Text;
};

// Searched in order; the first entry with the kind is used.
const Edition Editions[] = {
    {PRODUCT_ULTIMATE, L"Ultimate", nullptr, nullptr},
    {PRODUCT_ULTIMATE_N, L"Ultimate N", nullptr, nullptr},
    {PRODUCT_HOME_BASIC, L"Home Basic", nullptr, nullptr},
    {PRODUCT_HOME_BASIC_N, L"Home Basic N", nullptr, nullptr},
    {PRODUCT_HOME_PREMIUM, L"Home Premium", nullptr, nullptr},
    {PRODUCT_HOME_PREMIUM_N, L"Home Premium N", nullptr, nullptr},
    {PRODUCT_STARTER, L"Starter", nullptr, nullptr},
    {PRODUCT_STARTER_N, L"Starter N", nullptr, nullptr},
    {PRODUCT_BUSINESS, L"Business", nullptr, nullptr},
    {PRODUCT_BUSINESS_N, L"Business N", nullptr, nullptr},
    {PRODUCT_PROFESSIONAL, L"Professional", L"Pro", nullptr},
    {PRODUCT_PROFESSIONAL_N, L"Professional N", L"Pro N", nullptr},
    {PRODUCT_PROFESSIONAL_WMC, L"Pro with Media Center", nullptr, nullptr},
    {PRODUCT_ENTERPRISE, L"Enterprise", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_N, L"Enterprise N", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_EVALUATION, L"Enterprise Evaluation", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_N_EVALUATION, L"Enterprise N Evaluation", nullptr, nullptr},
    {PRODUCT_EMBEDDED, L"Embedded Standard", nullptr, nullptr},
    {PRODUCT_CORE, L"", nullptr, L"Home"},
    {PRODUCT_CORE_N, L"N", nullptr, L"Home N"},
    {PRODUCT_CORE_COUNTRYSPECIFIC, L"China", nullptr, L"Home China"},
    {PRODUCT_CORE_SINGLELANGUAGE, L"Single Language", nullptr, L"Home Single Language"},
    {PRODUCT_CORE_ARM, L"RT", nullptr, nullptr},
    {PRODUCT_EDUCATION, L"Education", nullptr, nullptr},
    {PRODUCT_EDUCATION_N, L"Education N", nullptr, nullptr},
    {ProductProForEducation, L"Pro Education", nullptr, nullptr},
    {ProductProForEducationN, L"Pro Education N", nullptr, nullptr},
    {ProductProWorkstation, L"Pro for Workstations", nullptr, nullptr},
    {ProductProWorkstationN, L"Pro N for Workstations", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_S, L"Enterprise LTSC", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_S_N, L"Enterprise N LTSC", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_S_EVALUATION, L"Enterprise LTSC Evaluation", nullptr, nullptr},
    {ProductEnterpriseMultiSession, L"Enterprise multi-session", nullptr, nullptr},
    {ProductIotEnterprise, L"IoT Enterprise", nullptr, nullptr},
    {ProductIotEnterpriseLtsc, L"IoT Enterprise LTSC", nullptr, nullptr},
    // Servers.
    {PRODUCT_STANDARD_SERVER, L"Standard", nullptr, nullptr},
    {PRODUCT_STANDARD_SERVER_CORE, L"Standard (core installation)", nullptr, nullptr},
    {PRODUCT_STANDARD_SERVER_V, L"Standard without Hyper-V", nullptr, nullptr},
    {PRODUCT_STANDARD_SERVER_CORE_V, L"Standard without Hyper-V (core installation)", nullptr, nullptr},
    {PRODUCT_STANDARD_EVALUATION_SERVER, L"Standard Evaluation", nullptr, nullptr},
    {ProductStandardEvaluationServerCore, L"Standard Evaluation (core installation)", nullptr, nullptr},
    {ProductStandardServerCoreSemiAnnual, L"Standard (core installation)", nullptr, nullptr},
    {PRODUCT_DATACENTER_SERVER, L"Datacenter", nullptr, nullptr},
    {PRODUCT_DATACENTER_SERVER_CORE, L"Datacenter (core installation)", nullptr, nullptr},
    {PRODUCT_DATACENTER_SERVER_V, L"Datacenter without Hyper-V", nullptr, nullptr},
    {PRODUCT_DATACENTER_SERVER_CORE_V, L"Datacenter without Hyper-V (core installation)", nullptr, nullptr},
    {PRODUCT_DATACENTER_EVALUATION_SERVER, L"Datacenter Evaluation", nullptr, nullptr},
    {ProductDatacenterEvaluationServerCore, L"Datacenter Evaluation (core installation)", nullptr, nullptr},
    {ProductDatacenterServerCoreSemiAnnual, L"Datacenter (core installation)", nullptr, nullptr},
    {ProductDatacenterServerAzureEdition, L"Datacenter: Azure Edition", nullptr, nullptr},
    {ProductDatacenterServerCoreAzureEdition, L"Datacenter: Azure Edition (core installation)", nullptr,
     nullptr},
    {PRODUCT_ENTERPRISE_SERVER, L"Enterprise", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_SERVER_CORE, L"Enterprise (core installation)", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_SERVER_V, L"Enterprise without Hyper-V", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_SERVER_CORE_V, L"Enterprise without Hyper-V (core installation)", nullptr, nullptr},
    {PRODUCT_ENTERPRISE_SERVER_IA64, L"for Itanium-based Systems", nullptr, nullptr},
    {PRODUCT_WEB_SERVER, L"Web", nullptr, nullptr},
    {PRODUCT_WEB_SERVER_CORE, L"Web (core installation)", nullptr, nullptr},
    {PRODUCT_CLUSTER_SERVER, L"HPC Edition", nullptr, nullptr},
    {PRODUCT_SERVER_FOUNDATION, L"Foundation", nullptr, nullptr},
    {PRODUCT_SB_SOLUTION_SERVER, L"Essentials", nullptr, nullptr},
    {PRODUCT_SMALLBUSINESS_SERVER, L"Small Business Server", nullptr, nullptr},
    {PRODUCT_SMALLBUSINESS_SERVER_PREMIUM, L"Small Business Server Premium", nullptr, nullptr},
    {PRODUCT_HYPERV, L"Hyper-V Server", nullptr, nullptr},
    {PRODUCT_STORAGE_EXPRESS_SERVER, L"Storage Server Express", nullptr, nullptr},
    {PRODUCT_STORAGE_WORKGROUP_SERVER, L"Storage Server Workgroup", nullptr, nullptr},
    {PRODUCT_STORAGE_STANDARD_SERVER, L"Storage Server Standard", nullptr, nullptr},
    {PRODUCT_STORAGE_ENTERPRISE_SERVER, L"Storage Server Enterprise", nullptr, nullptr},
    {PRODUCT_MULTIPOINT_STANDARD_SERVER, L"MultiPoint Server Standard", nullptr, nullptr},
    {PRODUCT_MULTIPOINT_PREMIUM_SERVER, L"MultiPoint Server Premium", nullptr, nullptr},
    {PRODUCT_UNLICENSED, L"Unlicensed", nullptr, nullptr},
};

// Long-term servicing releases of version 10.0 servers, told apart by build.
const struct {
  // Only an exact build matches; any other build of a 10.0 server is named "Windows Server" and
  // keeps its feature update.
  unsigned long build;
  const wchar_t* name;
} ServerReleasesByBuild[] = {
    {14393, L"Windows Server 2016"},
    {17763, L"Windows Server 2019"},
    {20348, L"Windows Server 2022"},
    {26100, L"Windows Server 2025"},
};

// Windows 11 keeps version 10.0; its builds start here.
constexpr unsigned long FirstWindows11Build = 22000;

struct Release {
  std::wstring name;
  // These defaults fill the brace returns that give only a name, such as {L"Windows 11"}.
  Family family = Family::Windows10AndLater;
  // A server named by its year carries no feature-update name.
  bool showsFeatureUpdate = true;
};

std::wstring Decimal(unsigned long value) { return std::to_wstring(value); }

// unsigned long is 32 bits on Windows, so "0x", at most eight digits and the terminator fit in the
// 16 characters.
std::wstring Hexadecimal(unsigned long value) {
  wchar_t text[16];
  swprintf(text, 16, L"0x%lX", value);
  return text;
}

Release NamedRelease(const OSProductFacts& facts) {
  // Product type 2 or 3 is a server; 1, and 0 when the version was not read, count as a client.
  const bool server = facts.productType == VER_NT_DOMAIN_CONTROLLER || facts.productType == VER_NT_SERVER;
  const unsigned long major = facts.majorVersion;
  const unsigned long minor = facts.minorVersion;
  // minor is unsigned and at most 3 here, so it indexes both four-name arrays: 0 is Vista or 2008,
  // 1 is 7 or 2008 R2, and 2 and 3 are the Windows 8 family. Servers of these years show no
  // feature update.
  if (facts.platformId == VER_PLATFORM_WIN32_NT && major == 6 && minor <= 3) {
    static const wchar_t* const clients[] = {L"Windows Vista", L"Windows 7", L"Windows 8", L"Windows 8.1"};
    static const wchar_t* const servers[] = {L"Windows Server 2008", L"Windows Server 2008 R2",
                                             L"Windows Server 2012", L"Windows Server 2012 R2"};
    return {server ? servers[minor] : clients[minor], minor <= 1 ? Family::VistaAnd7 : Family::Windows8,
            !server};
  }
  if (facts.platformId == VER_PLATFORM_WIN32_NT && major == 10 && minor == 0) {
    // Clients split by build: 19045 gives "Windows 10" and 22631 gives "Windows 11".
    if (!server)
      return {facts.buildNumber >= FirstWindows11Build ? L"Windows 11" : L"Windows 10"};
    for (const auto& release : ServerReleasesByBuild) {
      if (release.build == facts.buildNumber)
        return {release.name, Family::Windows10AndLater, false};
    }
    // An unlisted server build keeps the defaults, so it is written with its feature update, for
    // example "Windows Server Datacenter 23H2".
    return {L"Windows Server"};
  }
  // A release not known here: its version numbers.
  const Family family = major < 6 ? Family::VistaAnd7 : Family::Windows10AndLater;
  return {std::wstring(server ? L"Windows Server version " : L"Windows version ") + Decimal(major) + L"." +
              Decimal(minor),
          family};
}

std::wstring EditionName(const OSProductFacts& facts, Family family) {
  // No kind from GetProductInfo, or PRODUCT_UNDEFINED, adds no edition word.
  if (!facts.hasProductKind || facts.productKind == PRODUCT_UNDEFINED)
    return std::wstring();
  for (const Edition& edition : Editions) {
    if (edition.kind != facts.productKind)
      continue;
    const wchar_t* text = edition.text;
    if (family != Family::VistaAnd7 && edition.windows8Text)
      text = edition.windows8Text;
    // Applied after the Windows 8 override, so for Windows10AndLater windows10Text wins over
    // windows8Text.
    if (family == Family::Windows10AndLater && edition.windows10Text)
      text = edition.windows10Text;
    // The text may be empty (PRODUCT_CORE before Windows 10); AppendWord then leaves it out.
    return text;
  }
  // A kind not in the table is shown by number: 300 gives "edition 0x12C".
  return L"edition " + Hexadecimal(facts.productKind);
}

// A feature-update name as Windows writes it ("23H2", "1909"); anything else is not taken.
bool IsFeatureUpdateName(const std::wstring& text) {
  // At most 16 ASCII letters and digits: "23H2" and "1909" pass, while "10.0" and an empty value
  // do not.
  if (text.empty() || text.size() > 16)
    return false;
  for (wchar_t c : text) {
    const bool digit = c >= L'0' && c <= L'9';
    const bool letter = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    if (!digit && !letter)
      return false;
  }
  return true;
}

std::wstring FeatureUpdate(const OSProductFacts& facts) {
  // DisplayVersion comes first; ReleaseId is used when DisplayVersion is empty or not a
  // feature-update name.
  if (IsFeatureUpdateName(facts.displayVersion))
    return facts.displayVersion;
  if (IsFeatureUpdateName(facts.releaseId))
    return facts.releaseId;
  return std::wstring();
}

std::wstring Trimmed(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos)
    return std::wstring();
  // Spaces and tabs are cut from both ends, so " Service Pack 1 " gives "Service Pack 1". Text
  // made only of blanks gives empty text, which AppendWord skips.
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

std::wstring Build(const OSProductFacts& facts) {
  // Windows 95, 98 and Me keep their version in the build number's high word.
  const unsigned long build =
      facts.platformId == VER_PLATFORM_WIN32_WINDOWS ? facts.buildNumber & 0xFFFF : facts.buildNumber;
  std::wstring text = L"(build " + Decimal(build);
  // Set only when UBR was a REG_DWORD; without it the build stands alone, as in "(build 7601)".
  if (facts.hasUpdateBuildRevision)
    text += L"." + Decimal(facts.updateBuildRevision);
  return text + L")";
}

std::wstring WordSize(unsigned short architecture) {
  switch (architecture) {
  case PROCESSOR_ARCHITECTURE_INTEL:
    return L"32-bit";
  case PROCESSOR_ARCHITECTURE_AMD64:
    return L"64-bit";
  case PROCESSOR_ARCHITECTURE_ARM:
    return L"32-bit ARM";
  case 12: // PROCESSOR_ARCHITECTURE_ARM64
    return L"64-bit ARM";
  case PROCESSOR_ARCHITECTURE_IA64:
    return L"64-bit Itanium";
  default:
    // Unnamed architectures appear by number, such as "processor architecture 7".
    return L"processor architecture " + Decimal(architecture);
  }
}

void AppendWord(std::wstring& text, const std::wstring& word) {
  // Empty words are skipped, and a space goes only between words, so no doubled or leading space
  // appears.
  if (word.empty())
    return;
  if (!text.empty())
    text += L' ';
  text += word;
}

} // namespace

std::wstring OSProductName(const OSProductFacts& facts) {
  const Release release = NamedRelease(facts);
  // The release name is never empty and starts the text.
  std::wstring text = release.name;
  AppendWord(text, EditionName(facts, release.family));
  // Servers named by their year skip the feature update even when the registry holds one.
  if (release.showsFeatureUpdate)
    AppendWord(text, FeatureUpdate(facts));
  // Service-pack text appears only when csdVersion is not blank. For example, Windows 7 Ultimate
  // with no feature-update entries gives "Windows 7 Ultimate Service Pack 1 (build 7601), 64-bit".
  AppendWord(text, Trimmed(facts.csdVersion));
  AppendWord(text, Build(facts));
  // The word size is set off by a comma rather than a space.
  return text + L", " + WordSize(facts.processorArchitecture);
}

} // namespace Native
} // namespace Tavrin
