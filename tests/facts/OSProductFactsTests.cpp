// The facts of the running system under Wine's default version (Windows 7 SP1 workstation on x86,
// GetProductInfo 0x1C), with the release's registry entries written into a redirected
// HKEY_LOCAL_MACHINE: Wine has none of them.
#include "native/facts/OSProductFacts.h"

#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::RegistryOverride;

namespace {

// The key under HKEY_LOCAL_MACHINE where the release entries are written.
const wchar_t CurrentVersion[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

} // namespace

// The product name below joins these facts. Kind 0x1C gives "Ultimate N", the csdVersion text
// gives the service pack, and architecture 0 gives "32-bit".
TEST(OSProductFacts, TrueVersionEditionAndArchitectureOfTheRunningSystem) {
  const OSProductFacts facts = ReadOSProductFacts();
  EXPECT_EQ(facts.majorVersion, 6u);
  EXPECT_EQ(facts.minorVersion, 1u);
  EXPECT_EQ(facts.buildNumber, 7601u);
  EXPECT_EQ(facts.platformId, 2u);
  EXPECT_EQ(facts.csdVersion, L"Service Pack 1");
  EXPECT_EQ(facts.productType, 1);
  EXPECT_TRUE(facts.hasProductKind);
  EXPECT_EQ(facts.productKind, 0x1Cu);
  EXPECT_EQ(facts.processorArchitecture, 0);
  // Wine's registry has no feature-update name and no revision.
  EXPECT_EQ(facts.displayVersion, L"");
  EXPECT_EQ(facts.releaseId, L"");
  EXPECT_FALSE(facts.hasUpdateBuildRevision);
  EXPECT_EQ(ReadOSProductName(), L"Windows 7 Ultimate N Service Pack 1 (build 7601), 32-bit");
}

TEST(OSProductFacts, ReleaseEntriesFromTheRegistry) {
  // Declared before the writes and kept until the test ends, so every read in the test sees the
  // written entries.
  RegistryOverride registry;
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, CurrentVersion, L"DisplayVersion", L"23H2");
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, CurrentVersion, L"ReleaseId", L"2009");
  RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, CurrentVersion, L"UBR", 2861);
  const OSProductFacts facts = ReadOSProductFacts();
  EXPECT_EQ(facts.displayVersion, L"23H2");
  EXPECT_EQ(facts.releaseId, L"2009");
  EXPECT_TRUE(facts.hasUpdateBuildRevision);
  EXPECT_EQ(facts.updateBuildRevision, 2861u);
  // The display version goes between the edition and the service pack. The revision follows the
  // build after a dot.
  EXPECT_EQ(ReadOSProductName(), L"Windows 7 Ultimate N 23H2 Service Pack 1 (build 7601.2861), 32-bit");
}

// Each UBR row differs from a four-byte REG_DWORD in type or in size. None may be taken, nor the
// DWORD DisplayVersion or the binary ReleaseId.
TEST(OSProductFacts, EntriesOfTheWrongTypeOrSizeAreNotTaken) {
  RegistryOverride registry;
  const DWORD number = 2861;
  // The first four bytes hold 2861 (0x0B2D, low byte first), followed by four zero bytes. Only the
  // size is wrong.
  const unsigned char eightBytes[8] = {0x2D, 0x0B, 0, 0, 0, 0, 0, 0};
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, CurrentVersion, L"DisplayVersion", REG_DWORD, &number,
                           sizeof number);
  // Four narrow characters stored as REG_BINARY, not as text.
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, CurrentVersion, L"ReleaseId", REG_BINARY, "1909", 4);
  const struct {
    DWORD type;
    const void* data;
    DWORD size;
  } revisions[] = {
      {REG_SZ, L"2861", 10},
      {REG_BINARY, &number, sizeof number},
      {REG_DWORD, eightBytes, sizeof eightBytes},
      {REG_DWORD, &number, 2},
      {REG_DWORD_BIG_ENDIAN, &number, sizeof number},
  };
  for (const auto& revision : revisions) {
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, CurrentVersion, L"UBR", revision.type, revision.data,
                             revision.size);
    const OSProductFacts facts = ReadOSProductFacts();
    EXPECT_EQ(facts.displayVersion, L"");
    EXPECT_EQ(facts.releaseId, L"");
    // The message shows which type and size were wrongly taken.
    EXPECT_FALSE(facts.hasUpdateBuildRevision) << "type " << revision.type << ", size " << revision.size;
    EXPECT_EQ(ReadOSProductName(), L"Windows 7 Ultimate N Service Pack 1 (build 7601), 32-bit");
  }
}

TEST(OSProductFacts, HostileTextsReachTheFactsButNotTheName) {
  RegistryOverride registry;
  // 64 KiB of text without terminator, behind a guard character that is not counted.
  std::vector<wchar_t> huge(32768, L'7');
  // The size below leaves out this guard, so 32768 characters (65536 bytes) are stored with no
  // terminator.
  huge.push_back(L'#');
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, CurrentVersion, L"DisplayVersion", REG_SZ, huge.data(),
                           static_cast<DWORD>((huge.size() - 1) * sizeof(wchar_t)));
  const wchar_t lines[] = L"22H2\r\nWindows: fake";
  RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, CurrentVersion, L"ReleaseId", REG_SZ, lines, sizeof lines);
  const OSProductFacts facts = ReadOSProductFacts();
  // (The registry wrapper reads unterminated text as ending in its terminator.)
  EXPECT_GE(facts.displayVersion.size(), 32767u);
  // Only sevens: the guard and any bytes past the stored size must never appear.
  EXPECT_EQ(facts.displayVersion.find_first_not_of(L'7'), std::wstring::npos);
  // The facts keep CR LF as stored. Only the name leaves the text out.
  EXPECT_EQ(facts.releaseId, L"22H2\r\nWindows: fake");
  // Neither the very long DisplayVersion nor the ReleaseId with a line break reaches the name.
  EXPECT_EQ(ReadOSProductName(), L"Windows 7 Ultimate N Service Pack 1 (build 7601), 32-bit");
}
