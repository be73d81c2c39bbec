/*
 * Checks that OSVersionRecord derives its flags from a snapshot's platform id, version numbers,
 * service-pack text and processor architecture, and carries the numbers and text over unchanged.
 * Snapshots built by Version are run through RecordFlags and RecordNumbers, and the results are
 * compared with expected texts. The record that OSVersion returns is checked against the test
 * prefix's Windows 7.
 */
#include "native/system/OSVersionRecord.h"
#include "tests/system/OSRecordText.h"

#include <gtest/gtest.h>

using namespace Tavrin::Native;
using TestSupport::RecordFlags;
using TestSupport::RecordNumbers;

namespace {

// Every snapshot gets build 1000. Fields not set here keep the values of a default-constructed
// snapshot.
OSVersionSnapshot Version(unsigned long platformId, unsigned long major, unsigned long minor,
                          const wchar_t* servicePack = L"", unsigned short architecture = 0) {
  OSVersionSnapshot version;
  version.platformId = platformId;
  version.majorVersion = major;
  version.minorVersion = minor;
  version.buildNumber = 1000;
  version.csdVersion = servicePack;
  version.processorArchitecture = architecture;
  return version;
}

} // namespace

// Rows give the platform, major and minor version, then an optional service-pack text and
// architecture. Platform 1 at 4.10 with " A " gives Windows 98 Second Edition, and without text it
// gives First Edition. On NT, architecture 0 gives IsX86, 6 gives IsIA64, and 5 and 9 give
// neither.
TEST(OSVersionRecord, FlagsFromTheVersionNumbers) {
  const struct {
    OSVersionSnapshot version;
    const wchar_t* flags;
  } table[] = {
      {Version(0, 3, 10, L"Win32s 1.3"), L"IsWin32s IsX86"},
      {Version(1, 4, 0), L"IsWin9x IsWin95 IsX86"},
      {Version(1, 4, 0, L" C"), L"IsWin9x IsWin95 IsWin95OSR2 IsX86"},
      {Version(1, 4, 0, L" B"), L"IsWin9x IsWin95 IsX86"},
      {Version(1, 4, 0, L"C"), L"IsWin9x IsWin95 IsX86"}, // the mark is the second character
      {Version(1, 4, 10), L"IsWin9x IsWin98 IsWin98FirstEdition IsX86"},
      {Version(1, 4, 10, L" A "), L"IsWin9x IsWin98 IsWin98SecondEdition IsX86"},
      {Version(1, 4, 10, L" C"), L"IsWin9x IsWin98 IsWin98FirstEdition IsX86"},
      {Version(1, 4, 90, L" "), L"IsWin9x IsWinMe IsX86"},
      {Version(1, 4, 3), L"IsWin9x IsX86"},
      {Version(1, 4, 0, L"", 9), L"IsWin9x IsWin95 IsX86"}, // the architecture counts on NT only
      {Version(2, 4, 0, L" C"), L"IsWinNT IsX86"},          // no Windows 95 flag on NT
      {Version(2, 5, 0), L"IsWinNT IsWin2000 IsX86"},
      {Version(2, 5, 1), L"IsWinNT IsWinXP IsX86"},
      {Version(2, 5, 2), L"IsWinNT IsWinXP IsX86"},
      {Version(2, 6, 0), L"IsWinNT IsWinVista IsX86"},
      {Version(2, 6, 1), L"IsWinNT IsWinVista IsX86"},
      {Version(2, 6, 2), L"IsWinNT IsWinVista IsX86"},
      {Version(2, 10, 0), L"IsWinNT IsX86"},
      {Version(2, 5, 1, L"", 9), L"IsWinNT IsWinXP"},
      {Version(2, 5, 2, L"", 6), L"IsWinNT IsWinXP IsIA64"},
      {Version(2, 6, 0, L"", 5), L"IsWinNT IsWinVista"},
      {Version(3, 5, 1), L"IsX86"},
      {OSVersionSnapshot(), L"IsWin32s IsX86"}, // what a failing GetVersionExW leaves
  };
  // Each row builds a fresh record, and the streamed text names the failing snapshot.
  for (const auto& row : table) {
    const OSVersionRecord record(row.version);
    EXPECT_EQ(RecordFlags(record), row.flags)
        << "platform " << row.version.platformId << ", version " << row.version.majorVersion << "."
        << row.version.minorVersion << ", architecture " << row.version.processorArchitecture;
  }
}

TEST(OSVersionRecord, KeepsTheNumbersAndServicePackText) {
  OSVersionSnapshot version = Version(2, 5, 1, L"Service Pack 3", 9);
  version.buildNumber = 2600;
  version.productType = 3; // the extended fields are not part of the record
  version.suiteMask = 0x80;
  // Build 2600 overrides the helper's 1000, and architecture 9 leaves no trace in the numbers
  // text.
  const OSVersionRecord record(version);
  EXPECT_EQ(RecordNumbers(record), L"5.1.2600 platform 2 [Service Pack 3]");
}

// The test program's own record, built when it loaded, under the prefix's default Windows 7.
TEST(OSVersion, ModuleRecordDescribesTheRunningSystem) {
  const OSVersionRecord& record = OSVersion();
  // Two calls return the same object, so all callers share one record.
  EXPECT_EQ(&record, &OSVersion());
  EXPECT_TRUE(record.IsWinNT);
  EXPECT_FALSE(record.IsWin9x);
  EXPECT_EQ(RecordFlags(record), L"IsWinNT IsWinVista IsX86");
  EXPECT_EQ(RecordNumbers(record), L"6.1.7601 platform 2 [Service Pack 1]");
}
