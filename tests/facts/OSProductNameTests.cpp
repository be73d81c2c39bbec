/*
 * Checks OSProductName, which joins an OSProductFacts record into one line of text: release name,
 * edition, feature-update name, service pack, build with optional revision, and word size. Small
 * helpers build the records by value. One starts an x64 NT release with a product kind, and the
 * others each return a copy with one group of fields changed, so calls nest to layer fields.
 * ExpectNames runs a table of records against their expected names and reports the version,
 * product type and kind of any mismatch. Every input is built here; nothing is read from the
 * system or the registry.
 */
#include "native/facts/OSProductName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tavrin::Native;

namespace {

// The tests expect both 2 and 3 to be named as servers, and any other value as a workstation.
constexpr unsigned char Workstation = 1;
constexpr unsigned char DomainController = 2;
constexpr unsigned char Server = 3;
// In the names, 0 prints "32-bit" and 9 prints "64-bit".
constexpr unsigned short X86 = 0;
constexpr unsigned short X64 = 9;

// An NT release on x64 without service pack, feature-update name or revision.
OSProductFacts NT(unsigned long major, unsigned long minor, unsigned long build, unsigned char productType,
                  unsigned long kind) {
  // Fields not set here keep OSProductFacts' defaults. Fully default facts print as version 0.0,
  // build 0, 32-bit.
  OSProductFacts facts;
  facts.platformId = 2;
  facts.majorVersion = major;
  facts.minorVersion = minor;
  facts.buildNumber = build;
  facts.productType = productType;
  // The kind counts only while this flag is set. NoEditionWithoutGetProductInfo clears it to drop
  // the edition.
  facts.hasProductKind = true;
  facts.productKind = kind;
  facts.processorArchitecture = X64;
  return facts;
}

// Works on a copy and returns it. An empty text stands for an absent value, as the tables show.
OSProductFacts With(OSProductFacts facts, const wchar_t* displayVersion, const wchar_t* releaseId) {
  facts.displayVersion = displayVersion;
  facts.releaseId = releaseId;
  return facts;
}

OSProductFacts WithRevision(OSProductFacts facts, unsigned long revision) {
  // The flag alone decides whether a revision is printed, so revision 0 still shows as ".0".
  facts.hasUpdateBuildRevision = true;
  facts.updateBuildRevision = revision;
  return facts;
}

OSProductFacts WithServicePack(OSProductFacts facts, const wchar_t* text) {
  facts.csdVersion = text;
  return facts;
}

OSProductFacts WithArchitecture(OSProductFacts facts, unsigned short architecture) {
  facts.processorArchitecture = architecture;
  return facts;
}

struct NamedFacts {
  OSProductFacts facts;
  const wchar_t* name;
};

// Each row is checked on its own, so one mismatch does not hide the rest.
void ExpectNames(const std::vector<NamedFacts>& table) {
  for (const NamedFacts& row : table)
    EXPECT_EQ(OSProductName(row.facts), row.name)
        << row.facts.majorVersion << "." << row.facts.minorVersion << "." << row.facts.buildNumber << " type "
        << int(row.facts.productType) << " kind " << row.facts.productKind;
}

} // namespace

// Kind 0x65 has no edition name before Windows 10, so Windows 8.1 shows none. ReleaseId is used
// when DisplayVersion is empty, as for 1909. Build 21999 is still Windows 10.
TEST(OSProductName, EveryClientReleaseFromWindows7) {
  ExpectNames({
      {WithServicePack(NT(6, 1, 7601, Workstation, 0x30), L"Service Pack 1"),
       L"Windows 7 Professional Service Pack 1 (build 7601), 64-bit"},
      {NT(6, 1, 7600, Workstation, 0x03), L"Windows 7 Home Premium (build 7600), 64-bit"},
      {NT(6, 2, 9200, Workstation, 0x30), L"Windows 8 Pro (build 9200), 64-bit"},
      {WithRevision(NT(6, 3, 9600, Workstation, 0x65), 20778), L"Windows 8.1 (build 9600.20778), 64-bit"},
      // Windows 10: the feature update's name, DisplayVersion before the older ReleaseId.
      {WithRevision(With(NT(10, 0, 19045, Workstation, 0x65), L"22H2", L"2009"), 3803),
       L"Windows 10 Home 22H2 (build 19045.3803), 64-bit"},
      {WithRevision(With(NT(10, 0, 18363, Workstation, 0x30), L"", L"1909"), 1556),
       L"Windows 10 Pro 1909 (build 18363.1556), 64-bit"},
      {NT(10, 0, 10240, Workstation, 0x04), L"Windows 10 Enterprise (build 10240), 64-bit"},
      {NT(10, 0, 21999, Workstation, 0x30), L"Windows 10 Pro (build 21999), 64-bit"},
      // Windows 11 keeps version 10.0 and starts at build 22000.
      {WithRevision(With(NT(10, 0, 22000, Workstation, 0x79), L"21H2", L"2009"), 2538),
       L"Windows 11 Education 21H2 (build 22000.2538), 64-bit"},
      {WithRevision(With(NT(10, 0, 22631, Workstation, 0x30), L"23H2", L"2009"), 2861),
       L"Windows 11 Pro 23H2 (build 22631.2861), 64-bit"},
      {With(NT(10, 0, 26100, Workstation, 0x65), L"24H2", L""),
       L"Windows 11 Home 24H2 (build 26100), 64-bit"},
  });
}

// Builds 14393, 17763, 20348 and 26100 name the server by year and drop the feature-update name
// even when one is set. With product type Server or DomainController, build 26100 is Server 2025;
// the client table gives Windows 11 for the same build.
TEST(OSProductName, EveryServerReleaseFromServer2008R2) {
  // Domain controllers are servers too. Servers named by their year carry no feature-update name.
  ExpectNames({
      {WithServicePack(NT(6, 1, 7601, Server, 0x08), L"Service Pack 1"),
       L"Windows Server 2008 R2 Datacenter Service Pack 1 (build 7601), 64-bit"},
      {NT(6, 1, 7601, DomainController, 0x0A), L"Windows Server 2008 R2 Enterprise (build 7601), 64-bit"},
      {NT(6, 2, 9200, Server, 0x07), L"Windows Server 2012 Standard (build 9200), 64-bit"},
      {NT(6, 3, 9600, DomainController, 0x08), L"Windows Server 2012 R2 Datacenter (build 9600), 64-bit"},
      {WithRevision(With(NT(10, 0, 14393, Server, 0x07), L"", L"1607"), 6529),
       L"Windows Server 2016 Standard (build 14393.6529), 64-bit"},
      {WithRevision(With(NT(10, 0, 17763, Server, 0x0C), L"", L"1809"), 5206),
       L"Windows Server 2019 Datacenter (core installation) (build 17763.5206), 64-bit"},
      {WithRevision(With(NT(10, 0, 20348, Server, 0x08), L"21H2", L"2009"), 2113),
       L"Windows Server 2022 Datacenter (build 20348.2113), 64-bit"},
      {WithRevision(With(NT(10, 0, 26100, DomainController, 0x07), L"24H2", L"2009"), 2605),
       L"Windows Server 2025 Standard (build 26100.2605), 64-bit"},
      // Other builds of version 10.0 are the semi-annual servers: named by their feature update.
      {WithRevision(With(NT(10, 0, 25398, Server, 0x91), L"23H2", L"2009"), 584),
       L"Windows Server Datacenter (core installation) 23H2 (build 25398.584), 64-bit"},
      {With(NT(10, 0, 18362, Server, 0x07), L"", L"1903"),
       L"Windows Server Standard 1903 (build 18362), 64-bit"},
      {NT(10, 0, 20349, Server, 0x08), L"Windows Server Datacenter (build 20349), 64-bit"},
  });
}

// Version 6.0 is Vista for a workstation and Server 2008 for a server. X86 prints "32-bit".
TEST(OSProductName, VistaAndServer2008) {
  ExpectNames({
      {WithArchitecture(WithServicePack(NT(6, 0, 6002, Workstation, 0x03), L"Service Pack 2"), X86),
       L"Windows Vista Home Premium Service Pack 2 (build 6002), 32-bit"},
      {NT(6, 0, 6001, Workstation, 0x06), L"Windows Vista Business (build 6001), 64-bit"},
      {NT(6, 0, 6001, Server, 0x0A), L"Windows Server 2008 Enterprise (build 6001), 64-bit"},
  });
}

// The name depends on both the kind and the release. 0x30 reads "Professional" before Windows 8
// and "Pro" from then on. 0x62 to 0x65 gain "Home" only from Windows 10. Kinds not in the
// formatter's list print as "edition 0x" plus uppercase hex, so 0x1B4 gives "edition 0x1B4".
TEST(OSProductName, EditionsByProductKindAndRelease) {
  // The edition's name in Windows 7 (and Vista), in Windows 8 and 8.1, and in Windows 10 and 11.
  const struct {
    unsigned long kind;
    const wchar_t* windows7;
    const wchar_t* windows8;
    const wchar_t* windows10;
  } editions[] = {
      {0x01, L"Ultimate", L"Ultimate", L"Ultimate"},
      {0x1C, L"Ultimate N", L"Ultimate N", L"Ultimate N"},
      {0x02, L"Home Basic", L"Home Basic", L"Home Basic"},
      {0x05, L"Home Basic N", L"Home Basic N", L"Home Basic N"},
      {0x03, L"Home Premium", L"Home Premium", L"Home Premium"},
      {0x1A, L"Home Premium N", L"Home Premium N", L"Home Premium N"},
      {0x0B, L"Starter", L"Starter", L"Starter"},
      {0x2F, L"Starter N", L"Starter N", L"Starter N"},
      {0x06, L"Business", L"Business", L"Business"},
      {0x10, L"Business N", L"Business N", L"Business N"},
      {0x30, L"Professional", L"Pro", L"Pro"},
      {0x31, L"Professional N", L"Pro N", L"Pro N"},
      {0x67, L"Pro with Media Center", L"Pro with Media Center", L"Pro with Media Center"},
      {0x04, L"Enterprise", L"Enterprise", L"Enterprise"},
      {0x1B, L"Enterprise N", L"Enterprise N", L"Enterprise N"},
      {0x48, L"Enterprise Evaluation", L"Enterprise Evaluation", L"Enterprise Evaluation"},
      {0x54, L"Enterprise N Evaluation", L"Enterprise N Evaluation", L"Enterprise N Evaluation"},
      {0x41, L"Embedded Standard", L"Embedded Standard", L"Embedded Standard"},
      {0x65, L"", L"", L"Home"},
      {0x62, L"N", L"N", L"Home N"},
      {0x63, L"China", L"China", L"Home China"},
      {0x64, L"Single Language", L"Single Language", L"Home Single Language"},
      {0x61, L"RT", L"RT", L"RT"},
      {0x79, L"Education", L"Education", L"Education"},
      {0x7A, L"Education N", L"Education N", L"Education N"},
      {0xA4, L"Pro Education", L"Pro Education", L"Pro Education"},
      {0xA5, L"Pro Education N", L"Pro Education N", L"Pro Education N"},
      {0xA1, L"Pro for Workstations", L"Pro for Workstations", L"Pro for Workstations"},
      {0xA2, L"Pro N for Workstations", L"Pro N for Workstations", L"Pro N for Workstations"},
      {0x7D, L"Enterprise LTSC", L"Enterprise LTSC", L"Enterprise LTSC"},
      {0x7E, L"Enterprise N LTSC", L"Enterprise N LTSC", L"Enterprise N LTSC"},
      {0x81, L"Enterprise LTSC Evaluation", L"Enterprise LTSC Evaluation", L"Enterprise LTSC Evaluation"},
      {0xAF, L"Enterprise multi-session", L"Enterprise multi-session", L"Enterprise multi-session"},
      {0xBC, L"IoT Enterprise", L"IoT Enterprise", L"IoT Enterprise"},
      {0xBF, L"IoT Enterprise LTSC", L"IoT Enterprise LTSC", L"IoT Enterprise LTSC"},
      {0x07, L"Standard", L"Standard", L"Standard"},
      {0x0D, L"Standard (core installation)", L"Standard (core installation)",
       L"Standard (core installation)"},
      {0x24, L"Standard without Hyper-V", L"Standard without Hyper-V", L"Standard without Hyper-V"},
      {0x28, L"Standard without Hyper-V (core installation)", L"Standard without Hyper-V (core installation)",
       L"Standard without Hyper-V (core installation)"},
      {0x4F, L"Standard Evaluation", L"Standard Evaluation", L"Standard Evaluation"},
      {0xA0, L"Standard Evaluation (core installation)", L"Standard Evaluation (core installation)",
       L"Standard Evaluation (core installation)"},
      {0x92, L"Standard (core installation)", L"Standard (core installation)",
       L"Standard (core installation)"},
      {0x08, L"Datacenter", L"Datacenter", L"Datacenter"},
      {0x0C, L"Datacenter (core installation)", L"Datacenter (core installation)",
       L"Datacenter (core installation)"},
      {0x25, L"Datacenter without Hyper-V", L"Datacenter without Hyper-V", L"Datacenter without Hyper-V"},
      {0x27, L"Datacenter without Hyper-V (core installation)",
       L"Datacenter without Hyper-V (core installation)", L"Datacenter without Hyper-V (core installation)"},
      {0x50, L"Datacenter Evaluation", L"Datacenter Evaluation", L"Datacenter Evaluation"},
      {0x9F, L"Datacenter Evaluation (core installation)", L"Datacenter Evaluation (core installation)",
       L"Datacenter Evaluation (core installation)"},
      {0x91, L"Datacenter (core installation)", L"Datacenter (core installation)",
       L"Datacenter (core installation)"},
      {0x197, L"Datacenter: Azure Edition", L"Datacenter: Azure Edition", L"Datacenter: Azure Edition"},
      {0x198, L"Datacenter: Azure Edition (core installation)",
       L"Datacenter: Azure Edition (core installation)", L"Datacenter: Azure Edition (core installation)"},
      {0x0A, L"Enterprise", L"Enterprise", L"Enterprise"},
      {0x0E, L"Enterprise (core installation)", L"Enterprise (core installation)",
       L"Enterprise (core installation)"},
      {0x26, L"Enterprise without Hyper-V", L"Enterprise without Hyper-V", L"Enterprise without Hyper-V"},
      {0x29, L"Enterprise without Hyper-V (core installation)",
       L"Enterprise without Hyper-V (core installation)", L"Enterprise without Hyper-V (core installation)"},
      {0x0F, L"for Itanium-based Systems", L"for Itanium-based Systems", L"for Itanium-based Systems"},
      {0x11, L"Web", L"Web", L"Web"},
      {0x1D, L"Web (core installation)", L"Web (core installation)", L"Web (core installation)"},
      {0x12, L"HPC Edition", L"HPC Edition", L"HPC Edition"},
      {0x21, L"Foundation", L"Foundation", L"Foundation"},
      {0x32, L"Essentials", L"Essentials", L"Essentials"},
      {0x09, L"Small Business Server", L"Small Business Server", L"Small Business Server"},
      {0x19, L"Small Business Server Premium", L"Small Business Server Premium",
       L"Small Business Server Premium"},
      {0x2A, L"Hyper-V Server", L"Hyper-V Server", L"Hyper-V Server"},
      {0x14, L"Storage Server Express", L"Storage Server Express", L"Storage Server Express"},
      {0x16, L"Storage Server Workgroup", L"Storage Server Workgroup", L"Storage Server Workgroup"},
      {0x15, L"Storage Server Standard", L"Storage Server Standard", L"Storage Server Standard"},
      {0x17, L"Storage Server Enterprise", L"Storage Server Enterprise", L"Storage Server Enterprise"},
      {0x4C, L"MultiPoint Server Standard", L"MultiPoint Server Standard", L"MultiPoint Server Standard"},
      {0x4D, L"MultiPoint Server Premium", L"MultiPoint Server Premium", L"MultiPoint Server Premium"},
      {0xABCDABCD, L"Unlicensed", L"Unlicensed", L"Unlicensed"},
      // No edition: GetProductInfo's answer for "none"; kinds not known here give their number.
      {0x00, L"", L"", L""},
      {0x1B4, L"edition 0x1B4", L"edition 0x1B4", L"edition 0x1B4"},
      {0x13, L"edition 0x13", L"edition 0x13", L"edition 0x13"},
  };
  // The space comes only with an edition. Kind 0 and pre-10 kind 0x65 therefore give "Windows 7
  // (build 7601), 64-bit" with no double space.
  auto expected = [](const wchar_t* release, const std::wstring& edition, const wchar_t* rest) {
    return std::wstring(release) + (edition.empty() ? L"" : L" ") + edition + rest;
  };
  for (const auto& row : editions) {
    EXPECT_EQ(OSProductName(NT(6, 1, 7601, Workstation, row.kind)),
              expected(L"Windows 7", row.windows7, L" (build 7601), 64-bit"))
        << "kind " << row.kind;
    // Vista shares the Windows 7 column.
    EXPECT_EQ(OSProductName(NT(6, 0, 6002, Workstation, row.kind)),
              expected(L"Windows Vista", row.windows7, L" (build 6002), 64-bit"))
        << "kind " << row.kind;
    EXPECT_EQ(OSProductName(NT(6, 3, 9600, Workstation, row.kind)),
              expected(L"Windows 8.1", row.windows8, L" (build 9600), 64-bit"))
        << "kind " << row.kind;
    EXPECT_EQ(OSProductName(NT(10, 0, 22631, Workstation, row.kind)),
              expected(L"Windows 11", row.windows10, L" (build 22631), 64-bit"))
        << "kind " << row.kind;
    // The server row uses the same kinds, so the edition follows the kind alone. Client editions
    // such as "Home" are named the same under a server release.
    EXPECT_EQ(OSProductName(NT(10, 0, 20348, Server, row.kind)),
              expected(L"Windows Server 2022", row.windows10, L" (build 20348), 64-bit"))
        << "kind " << row.kind;
  }
}

TEST(OSProductName, NoEditionWithoutGetProductInfo) {
  // Kind 0x30 would give "Pro", but without hasProductKind no edition is printed.
  OSProductFacts facts = NT(10, 0, 19045, Workstation, 0x30);
  facts.hasProductKind = false;
  EXPECT_EQ(OSProductName(facts), L"Windows 10 (build 19045), 64-bit");
}

TEST(OSProductName, ReleasesNotKnownHereByTheirNumbers) {
  OSProductFacts nineX;
  nineX.platformId = 1;
  nineX.majorVersion = 4;
  nineX.minorVersion = 10;
  // Only the low word, 0x08AE = 2222, is printed as the build. The version comes from the major
  // and minor fields.
  nineX.buildNumber = 0x040A08AE; // the high word repeats the version
  // Trimmed to "A", with no "Service Pack" added.
  nineX.csdVersion = L" A ";
  // Versions without a known name print as "Windows version M.m" or "Windows Server version M.m".
  // The edition, feature-update name and service pack still follow. Kind 0 gives no edition.
  ExpectNames({
      {With(NT(10, 1, 30000, Workstation, 0x30), L"26H2", L""),
       L"Windows version 10.1 Pro 26H2 (build 30000), 64-bit"},
      {NT(11, 0, 30000, Server, 0x08), L"Windows Server version 11.0 Datacenter (build 30000), 64-bit"},
      {NT(6, 4, 9800, Workstation, 0x65), L"Windows version 6.4 Home (build 9800), 64-bit"},
      {WithServicePack(NT(5, 1, 2600, Workstation, 0), L"Service Pack 3"),
       L"Windows version 5.1 Service Pack 3 (build 2600), 64-bit"},
      {NT(5, 2, 3790, Server, 0), L"Windows Server version 5.2 (build 3790), 64-bit"},
      // A product type the formatter does not know counts as a workstation.
      {NT(10, 0, 19045, 0, 0x30), L"Windows 10 Pro (build 19045), 64-bit"},
      {nineX, L"Windows version 4.10 A (build 2222), 32-bit"},
      {OSProductFacts(), L"Windows version 0.0 (build 0), 32-bit"},
  });
}

// The 23H2 row shows that DisplayVersion wins. A rejected DisplayVersion falls back to ReleaseId,
// and a rejected ReleaseId gives no name. Rejected texts include a line break, a trailing blank
// (not trimmed, unlike service packs), an embedded NUL and non-ASCII letters. Sixteen characters
// pass and seventeen do not.
TEST(OSProductName, FeatureUpdateNameOnlyWhenItLooksLikeOne) {
  const struct {
    std::wstring displayVersion;
    std::wstring releaseId;
    const wchar_t* name;
  } cases[] = {
      {L"23H2", L"2009", L"Windows 11 Pro 23H2 (build 22631), 64-bit"},
      {L"", L"2009", L"Windows 11 Pro 2009 (build 22631), 64-bit"},
      {L"", L"", L"Windows 11 Pro (build 22631), 64-bit"},
      // Registry texts that would break the report's lines or are not names at all are left out;
      // the older value then serves.
      {L"23H2\nInjected: yes", L"2009", L"Windows 11 Pro 2009 (build 22631), 64-bit"},
      {L"23H2 ", L"", L"Windows 11 Pro (build 22631), 64-bit"},
      {std::wstring(L"23\0H2", 5), L"", L"Windows 11 Pro (build 22631), 64-bit"},
      {L"\x00C4\x00D6", L"", L"Windows 11 Pro (build 22631), 64-bit"},
      {L"ABCDEFGHIJKLMNOP", L"", L"Windows 11 Pro ABCDEFGHIJKLMNOP (build 22631), 64-bit"},
      {L"ABCDEFGHIJKLMNOPQ", L"1234567890abcdefg", L"Windows 11 Pro (build 22631), 64-bit"},
      {std::wstring(100000, L'9'), L"21H1", L"Windows 11 Pro 21H1 (build 22631), 64-bit"},
  };
  for (const auto& row : cases) {
    OSProductFacts facts = NT(10, 0, 22631, Workstation, 0x30);
    facts.displayVersion = row.displayVersion;
    facts.releaseId = row.releaseId;
    // Only the first 20 characters are printed, so the 100000-character row does not flood the
    // output. PrintToString shows control characters and NUL escaped.
    EXPECT_EQ(OSProductName(facts), row.name) << testing::PrintToString(row.displayVersion.substr(0, 20));
  }
}

TEST(OSProductName, BuildRevisionAndWordSize) {
  ExpectNames({
      {WithRevision(NT(10, 0, 22631, Workstation, 0x30), 0), L"Windows 11 Pro (build 22631.0), 64-bit"},
      {WithRevision(NT(10, 0, 22631, Workstation, 0x30), 4294967295ul),
       L"Windows 11 Pro (build 22631.4294967295), 64-bit"},
      {WithArchitecture(NT(10, 0, 19045, Workstation, 0x30), X86), L"Windows 10 Pro (build 19045), 32-bit"},
      {WithArchitecture(NT(10, 0, 22631, Workstation, 0x30), 12),
       L"Windows 11 Pro (build 22631), 64-bit ARM"},
      {WithArchitecture(NT(6, 2, 9200, Workstation, 0x61), 5), L"Windows 8 RT (build 9200), 32-bit ARM"},
      {WithArchitecture(NT(6, 1, 7601, Server, 0x0F), 6),
       L"Windows Server 2008 R2 for Itanium-based Systems (build 7601), 64-bit Itanium"},
      {WithArchitecture(NT(10, 0, 22631, Workstation, 0x30), 0xFFFF),
       L"Windows 11 Pro (build 22631), processor architecture 65535"},
      // Service-pack texts are trimmed; one of blanks alone is none.
      {WithServicePack(NT(6, 1, 7601, Workstation, 0x30), L"  Service Pack 1 "),
       L"Windows 7 Professional Service Pack 1 (build 7601), 64-bit"},
      {WithServicePack(NT(6, 1, 7601, Workstation, 0x30), L"   "),
       L"Windows 7 Professional (build 7601), 64-bit"},
  });
}
