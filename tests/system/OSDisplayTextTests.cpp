/*
 * Checks how OSDisplayText turns an OSVersionSnapshot into a name, an optional service-pack text
 * and a build part, and how the bounded append helpers cut text to a buffer's capacity. Snapshots
 * come from NT plus the With* modifiers; each modifier takes a copy and returns it changed, so
 * they nest freely. Most tests are tables looped over with EXPECT_EQ, so one bad row does not stop
 * the others.
 */
#include "native/system/BoundedText.h"
#include "native/system/OSDisplayText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

using namespace Tavrin::Native;

namespace {

// Product types as in OSVERSIONINFOEX wProductType: workstation 1, domain controller 2, server 3.
constexpr unsigned char Workstation = 1;
constexpr unsigned char DomainController = 2;
constexpr unsigned char Server = 3;
// Processor architectures as SYSTEM_INFO reports them: Intel 0, Itanium 6, AMD64 9.
constexpr unsigned short X86 = 0;
constexpr unsigned short IA64 = 6;
constexpr unsigned short X64 = 9;

// An NT version without service pack, build 1234.
OSVersionSnapshot NT(unsigned long major, unsigned long minor, unsigned char productType,
                     unsigned short suiteMask = 0, unsigned short architecture = X86) {
  OSVersionSnapshot version;
  // Platform 2 is the NT platform; the tests for older platforms overwrite it afterwards.
  version.platformId = 2;
  version.majorVersion = major;
  version.minorVersion = minor;
  // The build matches the suffix that ExpectNames adds.
  version.buildNumber = 1234;
  version.productType = productType;
  version.suiteMask = suiteMask;
  version.processorArchitecture = architecture;
  return version;
}

OSVersionSnapshot WithKind(OSVersionSnapshot version, unsigned long kind) {
  // hasProductKind, not the kind value, decides whether a 6.0 edition is looked up, as a row of
  // Version60ReleaseAndWordSize shows.
  version.hasProductKind = true;
  version.productKind = kind;
  return version;
}

OSVersionSnapshot WithR2(OSVersionSnapshot version) {
  // Only version 5.2 reads this flag; 6.0 ignores it.
  version.isServerR2 = true;
  return version;
}

OSVersionSnapshot WithServicePack(OSVersionSnapshot version, const wchar_t* text, unsigned short major,
                                  unsigned long build) {
  version.csdVersion = text;
  version.servicePackMajor = major;
  // The build is replaced too, so a snapshot made here cannot go through ExpectNames, which
  // expects build 1234.
  version.buildNumber = build;
  return version;
}

struct NamedVersion {
  OSVersionSnapshot version;
  const wchar_t* name; // the text before the build part
};

// Every row must keep build 1234, since the expected text is its name plus " (build 1234)".
void ExpectNames(const std::vector<NamedVersion>& table) {
  for (const NamedVersion& row : table)
    EXPECT_EQ(OSDisplayText(row.version), std::wstring(row.name) + L" (build 1234)");
}

} // namespace

// Each kind is checked twice: a workstation on x86 gives "Windows Vista <edition>, 32-bit", and a
// server on x64 gives "Windows Server 2008 <edition>, 64-bit". An unlisted kind leaves the edition
// empty but keeps the spaces around it, so kind 5 gives "Windows Vista , 32-bit".
TEST(OSDisplayText, Version60EditionsByProductKind) {
  const struct {
    unsigned long kind;
    const wchar_t* edition;
  } editions[] = {
      {1, L"Ultimate Edition"},
      {2, L"Home Basic Edition"},
      {3, L"Home Premium Edition"},
      {4, L"Enterprise Edition"},
      {6, L"Business Edition"},
      {7, L"Standard Edition"},
      {8, L"Datacenter Edition"},
      {9, L"Small Business Server"},
      {10, L"Enterprise Edition"},
      {11, L"Starter Edition"},
      {12, L"Datacenter Edition (core installation)"},
      {13, L"Standard Edition (core installation)"},
      {14, L"Enterprise Edition (core installation)"},
      {15, L"Enterprise Edition for Itanium-based Systems"},
      {17, L"Web Server Edition"},
      {18, L"Cluster Server Edition"},
      {25, L"Small Business Server Premium Edition"},
      // Kinds without an edition here append nothing.
      {0, L""},
      {5, L""},
      {16, L""},
      {19, L""},
      {26, L""},
      {0x1C, L""},
      {0xABCDEF, L""},
  };
  for (const auto& row : editions) {
    const std::wstring edition = row.edition;
    EXPECT_EQ(OSDisplayText(WithKind(NT(6, 0, Workstation, 0, X86), row.kind)),
              L"Windows Vista " + edition + L", 32-bit (build 1234)")
        << "kind " << row.kind;
    EXPECT_EQ(OSDisplayText(WithKind(NT(6, 0, Server, 0, X64), row.kind)),
              L"Windows Server 2008 " + edition + L", 64-bit (build 1234)")
        << "kind " << row.kind;
  }
}

// The word-size part follows the architecture: x86 gives ", 32-bit", x64 gives ", 64-bit", and
// Itanium or any other value gives nothing. A domain controller is named like a server.
TEST(OSDisplayText, Version60ReleaseAndWordSize) {
  ExpectNames({
      {WithKind(NT(6, 0, DomainController, 0, X86), 8), L"Windows Server 2008 Datacenter Edition, 32-bit"},
      {WithKind(NT(6, 0, Server, 0, IA64), 15),
       L"Windows Server 2008 Enterprise Edition for Itanium-based Systems"},
      {WithKind(NT(6, 0, Workstation, 0, 5), 1), L"Windows Vista Ultimate Edition"},
      // Without GetProductInfo there is no edition, whatever the kind field holds.
      {NT(6, 0, Workstation, 0, X64), L"Windows Vista , 64-bit"},
      {[] {
         // The kind is set without hasProductKind, so no edition follows.
         OSVersionSnapshot version = NT(6, 0, Workstation, 0, IA64);
         version.productKind = 1;
         return version;
       }(),
       L"Windows Vista "},
      // The suite mask and the R2 metric play no part in version 6.0.
      {WithR2(WithKind(NT(6, 0, Server, 0x2000, X86), 7)), L"Windows Server 2008 Standard Edition, 32-bit"},
  });
}

// For a server or domain controller on 5.2, the suite bits are tested in a fixed order per
// architecture: on Itanium 0x80 then 0x2, else nothing; on x64 0x80, then 0x2, else Standard x64;
// elsewhere 0x4000 first, then 0x80, 0x2 and 0x400, else Standard. So 0x4082 on x86 still gives
// Compute Cluster.
TEST(OSDisplayText, Version52ServerEditions) {
  const struct {
    unsigned short architecture;
    unsigned short suiteMask;
    const wchar_t* edition;
  } editions[] = {
      {IA64, 0x80, L"Datacenter Edition for Itanium-based Systems"},
      {IA64, 0x82, L"Datacenter Edition for Itanium-based Systems"},
      {IA64, 0x2, L"Enterprise Edition for Itanium-based Systems"},
      {IA64, 0, L""},
      {IA64, 0x4400, L""},
      {X64, 0x80, L"Datacenter x64 Edition"},
      {X64, 0x82, L"Datacenter x64 Edition"},
      {X64, 0x2, L"Enterprise x64 Edition"},
      {X64, 0, L"Standard x64 Edition"},
      {X64, 0x4400, L"Standard x64 Edition"},
      {X86, 0x4000, L"Compute Cluster Edition"},
      {X86, 0x4082, L"Compute Cluster Edition"},
      {X86, 0x80, L"Datacenter Edition"},
      {X86, 0x482, L"Datacenter Edition"},
      {X86, 0x2, L"Enterprise Edition"},
      {X86, 0x402, L"Enterprise Edition"},
      {X86, 0x400, L"Web Edition"},
      {X86, 0, L"Standard Edition"},
      {X86, 0x110, L"Standard Edition"},
      {5, 0x80, L"Datacenter Edition"}, // any other architecture counts as x86 here
      {12, 0x4000, L"Compute Cluster Edition"},
  };
  for (const auto& row : editions) {
    // Both product types must give the same text for every row.
    for (unsigned char productType : {DomainController, Server}) {
      EXPECT_EQ(OSDisplayText(NT(5, 2, productType, row.suiteMask, row.architecture)),
                std::wstring(L"Windows Server 2003, ") + row.edition + L" (build 1234)")
          << "architecture " << row.architecture << ", suite mask " << row.suiteMask << ", type "
          << int(productType);
    }
  }
}

// The release is chosen in this order on 5.2: R2 wins over everything; next, a suite mask of
// exactly 0x2000 gives the storage server; next, a workstation on x64 gives XP Professional x64,
// whatever its suite; otherwise the Server 2003 edition rules apply, and a workstation gets an
// empty edition.
TEST(OSDisplayText, Version52Releases) {
  ExpectNames({
      {WithR2(NT(5, 2, Server)), L"Windows Server 2003 R2, Standard Edition"},
      {WithR2(NT(5, 2, Server, 0x80, X64)), L"Windows Server 2003 R2, Datacenter x64 Edition"},
      // R2 comes first, even before a storage server; a workstation gets no edition.
      {WithR2(NT(5, 2, Server, 0x2000)), L"Windows Server 2003 R2, Standard Edition"},
      {WithR2(NT(5, 2, Workstation, 0, X64)), L"Windows Server 2003 R2, "},
      // The storage server text has no separator before the edition; 0x2000 is none of the edition bits.
      {NT(5, 2, Server, 0x2000), L"Windows Storage Server 2003Standard Edition"},
      {NT(5, 2, Server, 0x2000, X64), L"Windows Storage Server 2003Standard x64 Edition"},
      {NT(5, 2, Workstation, 0x2000, X64), L"Windows Storage Server 2003"},
      {NT(5, 2, Server, 0x2002), L"Windows Server 2003, Enterprise Edition"}, // not exactly 0x2000
      {NT(5, 2, Workstation, 0x100, X64), L"Windows XP Professional x64 Edition"},
      {NT(5, 2, Workstation, 0, X86), L"Windows Server 2003, "},
      {NT(5, 2, Workstation, 0, IA64), L"Windows Server 2003, "},
  });
}

// On 5.1 only suite bit 0x200 matters, giving Home whatever the product type. On 5.0 a workstation
// is always Professional, while a server or domain controller checks 0x80, then 0x2, and ignores
// other bits such as 0x400.
TEST(OSDisplayText, WindowsXPAnd2000) {
  ExpectNames({
      {NT(5, 1, Workstation, 0x200), L"Windows XP Home Edition"},
      {NT(5, 1, Workstation, 0x300), L"Windows XP Home Edition"},
      {NT(5, 1, Server, 0x200, X64), L"Windows XP Home Edition"},
      {NT(5, 1, Workstation, 0), L"Windows XP Professional"},
      {NT(5, 1, Workstation, 0x100), L"Windows XP Professional"},
      {NT(5, 1, Server, 0x80), L"Windows XP Professional"},
      {NT(5, 0, Workstation, 0x82), L"Windows 2000 Professional"},
      {NT(5, 0, Server, 0x80), L"Windows 2000 Datacenter Server"},
      {NT(5, 0, DomainController, 0x82), L"Windows 2000 Datacenter Server"},
      {NT(5, 0, Server, 0x2), L"Windows 2000 Advanced Server"},
      {NT(5, 0, DomainController, 0x402), L"Windows 2000 Advanced Server"},
      {NT(5, 0, Server, 0), L"Windows 2000 Server"},
      {NT(5, 0, Server, 0x400), L"Windows 2000 Server"},
  });
}

// For a named version, a non-empty service-pack text follows the name after one space; an empty
// text adds nothing, not even the space.
TEST(OSDisplayText, ServicePackAndBuildParts) {
  EXPECT_EQ(OSDisplayText(WithServicePack(NT(5, 0, Server), L"Service Pack 4", 4, 2195)),
            L"Windows 2000 Server Service Pack 4 (build 2195)");
  // Only the text counts for the part behind the name, not the service-pack number.
  EXPECT_EQ(OSDisplayText(WithServicePack(NT(5, 1, Workstation), L"Service Pack 3", 0, 2600)),
            L"Windows XP Professional Service Pack 3 (build 2600)");
  // Major 3 with an empty text adds nothing.
  EXPECT_EQ(OSDisplayText(WithServicePack(NT(5, 1, Workstation), L"", 3, 2600)),
            L"Windows XP Professional (build 2600)");
}

// Versions without a name give their fields in a fixed order. When servicePackMajor is non-zero, a
// ", Service Pack=<text>" field is added and the text is then appended again as for a named
// version. That is why "Service Pack 1" appears twice at build 7601, and why an empty text with
// major 2 yields "Service Pack= (build 4000)".
TEST(OSDisplayText, UnnamedVersionsGiveTheirNumbers) {
  const struct {
    OSVersionSnapshot version;
    const wchar_t* text;
  } table[] = {
      {WithServicePack(NT(6, 1, Workstation, 256), L"", 0, 7600),
       L"PlatformId=2, BuildNumber=7600, MajorVersion=6, MinorVersion=1, ProductType=1, SuiteMask=256, "
       L"ProcessorArchitecture=0 (build 7600)"},
      // With a service pack its text is written twice.
      {WithServicePack(NT(6, 1, Server, 272, X64), L"Service Pack 1", 1, 7601),
       L"PlatformId=2, BuildNumber=7601, MajorVersion=6, MinorVersion=1, ProductType=3, SuiteMask=272, "
       L"ProcessorArchitecture=9, Service Pack=Service Pack 1 Service Pack 1 (build 7601)"},
      // A text without a service-pack number is written once, behind the numbers.
      {WithServicePack(NT(6, 2, Workstation), L"Service Pack 1", 0, 9200),
       L"PlatformId=2, BuildNumber=9200, MajorVersion=6, MinorVersion=2, ProductType=1, SuiteMask=0, "
       L"ProcessorArchitecture=0 Service Pack 1 (build 9200)"},
      {WithServicePack(NT(5, 3, DomainController, 0, IA64), L"", 2, 4000),
       L"PlatformId=2, BuildNumber=4000, MajorVersion=5, MinorVersion=3, ProductType=2, SuiteMask=0, "
       L"ProcessorArchitecture=6, Service Pack= (build 4000)"},
      {WithServicePack(NT(10, 0, Workstation, 0x100, X64), L"", 0, 19045),
       L"PlatformId=2, BuildNumber=19045, MajorVersion=10, MinorVersion=0, ProductType=1, SuiteMask=256, "
       L"ProcessorArchitecture=9 (build 19045)"},
  };
  for (const auto& row : table)
    EXPECT_EQ(OSDisplayText(row.version), row.text);
}

// Non-NT platforms, NT 4.0 and platform 3 give only the field list, with no second text and no
// build suffix. The Service Pack field still depends on servicePackMajor alone, so " A " shows up
// only once the major is 1.
TEST(OSDisplayText, OlderPlatformsGiveOnlyTheirNumbers) {
  OSVersionSnapshot win98 = WithServicePack(NT(4, 10, 0), L" A ", 0, 67766446);
  win98.platformId = 1;
  OSVersionSnapshot win98WithNumber = win98;
  win98WithNumber.servicePackMajor = 1;
  OSVersionSnapshot win32s = WithServicePack(NT(3, 10, 0), L"Win32s 1.3", 0, 0);
  win32s.platformId = 0;
  OSVersionSnapshot otherPlatform = NT(5, 1, Workstation);
  // On platform 2, version 5.1 would be XP Professional; here it falls to the field list.
  otherPlatform.platformId = 3;
  const struct {
    OSVersionSnapshot version;
    const wchar_t* text;
  } table[] = {
      {win98, L"PlatformId=1, BuildNumber=67766446, MajorVersion=4, MinorVersion=10, ProductType=0, "
              L"SuiteMask=0, ProcessorArchitecture=0"},
      {win98WithNumber,
       L"PlatformId=1, BuildNumber=67766446, MajorVersion=4, MinorVersion=10, ProductType=0, "
       L"SuiteMask=0, ProcessorArchitecture=0, Service Pack= A "},
      {win32s, L"PlatformId=0, BuildNumber=0, MajorVersion=3, MinorVersion=10, ProductType=0, SuiteMask=0, "
               L"ProcessorArchitecture=0"},
      // NT before 2000, and a platform that would otherwise be named.
      {WithServicePack(NT(4, 0, Workstation), L"Service Pack 6a", 6, 1381),
       L"PlatformId=2, BuildNumber=1381, MajorVersion=4, MinorVersion=0, ProductType=1, SuiteMask=0, "
       L"ProcessorArchitecture=0, Service Pack=Service Pack 6a"},
      {otherPlatform, L"PlatformId=3, BuildNumber=1234, MajorVersion=5, MinorVersion=1, ProductType=1, "
                      L"SuiteMask=0, ProcessorArchitecture=0"},
  };
  for (const auto& row : table)
    EXPECT_EQ(OSDisplayText(row.version), row.text);
}

// Kind 5 has no edition, so the Server 2008 text keeps the empty slot: "2008 , 32-bit".
TEST(OSDisplayText, DocumentedExamples) {
  EXPECT_EQ(
      OSDisplayText(WithServicePack(WithKind(NT(6, 0, Workstation, 0, X64), 1), L"Service Pack 1", 1, 6001)),
      L"Windows Vista Ultimate Edition, 64-bit Service Pack 1 (build 6001)");
  EXPECT_EQ(OSDisplayText(WithServicePack(WithKind(NT(6, 0, Server, 0, X86), 5), L"Service Pack 2", 2, 6002)),
            L"Windows Server 2008 , 32-bit Service Pack 2 (build 6002)");
  EXPECT_EQ(OSDisplayText(WithServicePack(NT(5, 1, Workstation, 0x300), L"", 0, 2600)),
            L"Windows XP Home Edition (build 2600)");
  EXPECT_EQ(OSDisplayText(WithServicePack(NT(5, 2, Server, 0x2000, X86), L"", 0, 3790)),
            L"Windows Storage Server 2003Standard Edition (build 3790)");
  EXPECT_EQ(OSDisplayText(WithServicePack(NT(5, 2, Workstation, 0, X64), L"", 0, 3790)),
            L"Windows XP Professional x64 Edition (build 3790)");
  EXPECT_EQ(OSDisplayText(WithServicePack(NT(6, 1, Workstation, 256, X86), L"", 0, 7600)),
            L"PlatformId=2, BuildNumber=7600, MajorVersion=6, MinorVersion=1, ProductType=1, SuiteMask=256, "
            L"ProcessorArchitecture=0 (build 7600)");
}

// Bounded appends: a buffer of 12 characters filled with '#', the initial text written in, then
// the append with the given capacity; what lies beyond the capacity must stay untouched.
TEST(AppendBounded, CutsAtTheCapacityAndAlwaysTerminates) {
  // capacity counts the whole buffer, existing text and terminator included: "xy" with capacity 4
  // leaves room for one character, giving "xya", and "xyz" with capacity 4 is already full.
  const struct {
    const wchar_t* initial;
    std::size_t capacity;
    const wchar_t* text;
    const wchar_t* expected;
  } table[] = {
      {L"", 1, L"abc", L""},      {L"", 2, L"abc", L"a"},       {L"", 3, L"abc", L"ab"},
      {L"", 4, L"abc", L"abc"},   {L"", 10, L"abc", L"abc"},    {L"xy", 3, L"abc", L"xy"},
      {L"xy", 4, L"abc", L"xya"}, {L"xy", 6, L"abc", L"xyabc"}, {L"xyz", 4, L"abc", L"xyz"},
      {L"xy", 10, L"", L"xy"},
  };
  for (const auto& row : table) {
    wchar_t buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    wcscpy(buffer, row.initial);
    AppendBounded(buffer, row.capacity, row.text);
    EXPECT_EQ(std::wstring(buffer), row.expected) << "capacity " << row.capacity;
    // The characters written are the expected text plus its terminator; "xya" writes 4, so 8 of
    // the 12 '#' must remain.
    const std::size_t written = wcslen(row.expected) + 1;
    EXPECT_EQ(std::count(buffer + written, std::end(buffer), L'#'), 12 - static_cast<long>(written))
        << "capacity " << row.capacity;
  }
}

TEST(AppendBounded, CapacityZeroOrNoBufferWritesNothing) {
  wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
  // Capacity 0 leaves no room even for a terminator, so the buffer stays all '#'.
  AppendBounded(buffer, 0, L"abc");
  EXPECT_EQ(std::wstring(buffer, 4), L"####");
  AppendBounded(nullptr, 10, L"abc"); // must not touch memory
}

TEST(AppendBounded, UnterminatedBufferIsTerminatedAtItsEnd) {
  wchar_t buffer[6] = {L'a', L'b', L'c', L'd', L'#', L'#'};
  // No terminator lies within the 4-character capacity, so the last slot inside it, index 3,
  // becomes the terminator and cuts "abcd" to "abc".
  AppendBounded(buffer, 4, L"xyz");
  EXPECT_EQ(std::wstring(buffer), L"abc");
  EXPECT_EQ(buffer[4], L'#');
}

TEST(AppendOSDisplayText, AppendsBehindTheBuffersText) {
  wchar_t buffer[256] = L"OS: ";
  // The capacity is the whole buffer size, here 256, not the room left after "OS: ".
  AppendOSDisplayText(NT(5, 1, Workstation, 0x200), buffer, 256);
  EXPECT_EQ(std::wstring(buffer), L"OS: Windows XP Home Edition (build 1234)");
}

TEST(AppendOSDisplayText, EveryCapacityGivesAPrefix) {
  const OSVersionSnapshot version = WithServicePack(NT(5, 1, Workstation), L"Service Pack 3", 3, 2600);
  const std::wstring full = L"Windows XP Professional Service Pack 3 (build 2600)";
  // Capacities run from 1 up to two past the full length, so both the cut and the uncut cases are
  // covered; capacity 8 must give "Windows".
  for (std::size_t capacity = 1; capacity <= full.size() + 2; ++capacity) {
    // One slot past the capacity holds a '#' sentinel that must survive, and buffer[0] starts the
    // text empty.
    std::vector<wchar_t> buffer(capacity + 1, L'#');
    buffer[0] = L'\0';
    AppendOSDisplayText(version, buffer.data(), capacity);
    EXPECT_EQ(std::wstring(buffer.data()), full.substr(0, std::min(full.size(), capacity - 1)));
    EXPECT_EQ(buffer[capacity], L'#') << "written past capacity " << capacity;
  }
}

TEST(AppendOSDisplayText, Buffer256HoldsAtMost255Characters) {
  // An unnamed version with a long service-pack text, which appears twice: far over 256 characters.
  const std::wstring servicePack(127, L'x');
  // An unnamed 6.1 version with servicePackMajor 1 writes the 127-character text twice, which
  // takes the full text over 300 characters.
  const OSVersionSnapshot version = WithServicePack(NT(6, 1, Server, 0x100), servicePack.c_str(), 1, 7601);
  const std::wstring full = OSDisplayText(version);
  ASSERT_GT(full.size(), 300u);
  wchar_t buffer[258];
  std::fill(std::begin(buffer), std::end(buffer), L'#');
  buffer[0] = L'\0';
  AppendOSDisplayText(version, buffer, 256);
  // Capacity 256 leaves 255 characters plus the terminator at index 255; indices 256 and 257 are
  // sentinels.
  EXPECT_EQ(wcslen(buffer), 255u);
  EXPECT_EQ(std::wstring(buffer), full.substr(0, 255));
  EXPECT_EQ(buffer[256], L'#');
  EXPECT_EQ(buffer[257], L'#');
}
