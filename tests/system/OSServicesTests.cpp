#include "native/system/OSServices.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/WineAppVersion.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Tavrin::Native;
using TestSupport::ProgramBeside;
using TestSupport::RunProgram;
using TestSupport::WineAppVersion;

namespace {

// The prefix's default version: Windows 7 SP1 (6.1.7601) workstation, suite mask 0, on x86.
const wchar_t* const DefaultText =
    L"PlatformId=2, BuildNumber=7601, MajorVersion=6, MinorVersion=1, ProductType=1, "
    L"SuiteMask=0, ProcessorArchitecture=0, Service Pack=Service Pack 1 Service "
    L"Pack 1 (build 7601)";

} // namespace

TEST(OSServices, DisplayStringOfTheRunningSystem) {
  wchar_t buffer[256] = L"OS: ";
  OSServices::GetOSDisplayString(buffer, 256);
  EXPECT_EQ(std::wstring(buffer), std::wstring(L"OS: ") + DefaultText);
}

TEST(OSServices, DisplayStringIsCutAtTheBuffersEnd) {
  wchar_t buffer[12] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#'};
  OSServices::GetOSDisplayString(buffer, 0);
  EXPECT_EQ(std::wstring(buffer, 12), L"############");
  buffer[0] = L'\0';
  OSServices::GetOSDisplayString(buffer, 11);
  EXPECT_EQ(std::wstring(buffer), L"PlatformId");
  EXPECT_EQ(buffer[11], L'#');
}

TEST(OSServices, VersionTestsOfTheRunningSystem) {
  EXPECT_EQ(OSServices::IsWindowsXP(), 0);
  EXPECT_EQ(OSServices::IsWindowsVista(), 0);
  EXPECT_EQ(OSServices::IsWindowsVista32Bit(), 0);
}

// The probe program run under each Windows version Wine can report to one program. Wine 8 reports
// (in a 32-bit prefix, processor architecture 0, no R2 metric):
//   name       version         type  suite  service pack      GetProductInfo
//   win2k      5.0.2195        1     0      Service Pack 4    0x1C
//   winxp      5.1.2600        1     0x100  Service Pack 3    0x1C
//   winxp64    5.2.3790        1     0x100  Service Pack 2    0x1C
//   win2003    5.2.3790        3     0x100  Service Pack 2    0x7
//   vista      6.0.6002        1     0x100  Service Pack 2    0x1C
//   win2008    6.0.6002        3     0x100  Service Pack 2    0x7
//   win7       6.1.7601        3     0x100  Service Pack 1    0x7   (Wine's types of win7 and
//   win2008r2  6.1.7601        1     0x100  Service Pack 1    0x1C   win2008r2 are swapped)
//   win8, win81, win10  6.2.9200  1  0x100  (none)            0x1C
//     (RtlGetVersion, which no manifest changes: 6.2.9200, 6.3.9600 and 10.0.18362)
//   nt40       4.0.1381        1     0      Service Pack 6a
//   winme      4.90.73010104   platform 1, service pack text " "
//   win98      4.10.67766446   platform 1, service pack text " A "
//   win95      4.0.67109814    platform 1, no service pack text
//   win31      3.10.0          platform 0, service pack text "Win32s 1.3"
struct WineVersionCase {
  const wchar_t* name;        // Wine's version name; null for the prefix's default
  const wchar_t* text;        // the display text
  const wchar_t* productName; // the product name, from the true version
  int isWindowsXP;
  int isWindowsVista;
  int isWindowsVista32Bit;
  const wchar_t* flags;   // the record's set flags
  const wchar_t* numbers; // the record's numbers
};

// Wine's version name, for test names and failure messages.
std::string VersionName(const WineVersionCase& version) {
  if (!version.name)
    return "default";
  std::string name;
  for (const wchar_t* c = version.name; *c; ++c)
    name += static_cast<char>(*c);
  return name;
}

void PrintTo(const WineVersionCase& version, std::ostream* out) { *out << VersionName(version); }

class OSProbe : public testing::TestWithParam<WineVersionCase> {
protected:
  // Runs the probe and splits its "name=value" lines.
  static std::map<std::wstring, std::wstring> Probe(int& exitCode) {
    const TestSupport::ProgramRun run = RunProgram(ProgramBeside(L"OSProbe.exe"));
    EXPECT_TRUE(run.started);
    exitCode = static_cast<int>(run.exitCode);
    std::map<std::wstring, std::wstring> lines;
    const std::wstring text = run.Text();
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos)
        end = text.size();
      const std::wstring line = text.substr(start, end - start);
      const std::size_t equals = line.find(L'=');
      if (equals != std::wstring::npos)
        lines[line.substr(0, equals)] = line.substr(equals + 1);
      start = end + 1;
    }
    return lines;
  }
};

TEST_P(OSProbe, ReportsTheVersionWineReports) {
  const WineVersionCase& expected = GetParam();
  std::unique_ptr<WineAppVersion> version;
  if (expected.name) {
    version.reset(new WineAppVersion(L"OSProbe.exe", expected.name));
    ASSERT_EQ(version->Error(), 0);
  }
  int exitCode = -1;
  std::map<std::wstring, std::wstring> probe = Probe(exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(probe.count(L"error"), 0u) << "error: " << testing::PrintToString(probe[L"error"]);
  EXPECT_EQ(probe[L"text"], expected.text);
  EXPECT_EQ(probe[L"name"], expected.productName);
  EXPECT_EQ(probe[L"IsWindowsXP"], std::to_wstring(expected.isWindowsXP));
  EXPECT_EQ(probe[L"IsWindowsVista"], std::to_wstring(expected.isWindowsVista));
  EXPECT_EQ(probe[L"IsWindowsVista32Bit"], std::to_wstring(expected.isWindowsVista32Bit));
  EXPECT_EQ(probe[L"flags"], expected.flags);
  EXPECT_EQ(probe[L"numbers"], expected.numbers);
}

namespace {

const wchar_t* const Win7Numbers = L"6.1.7601 platform 2 [Service Pack 1]";
const wchar_t* const Win8Text =
    L"PlatformId=2, BuildNumber=9200, MajorVersion=6, MinorVersion=2, ProductType=1, "
    L"SuiteMask=256, ProcessorArchitecture=0 (build 9200)";
const wchar_t* const Win8Numbers = L"6.2.9200 platform 2 []";

const WineVersionCase wineVersions[] = {
    {nullptr, DefaultText, L"Windows 7 Ultimate N Service Pack 1 (build 7601), 32-bit", 0, 0, 0,
     L"IsWinNT IsWinVista IsX86", Win7Numbers},
    {L"win2k", L"Windows 2000 Professional Service Pack 4 (build 2195)",
     L"Windows version 5.0 Service Pack 4 (build 2195), 32-bit", 0, 0, 0, L"IsWinNT IsWin2000 IsX86",
     L"5.0.2195 platform 2 [Service Pack 4]"},
    {L"winxp", L"Windows XP Professional Service Pack 3 (build 2600)",
     L"Windows version 5.1 Service Pack 3 (build 2600), 32-bit", 1, 0, 0, L"IsWinNT IsWinXP IsX86",
     L"5.1.2600 platform 2 [Service Pack 3]"},
    // A 5.2 workstation on x86: the server name, and no edition.
    {L"winxp64", L"Windows Server 2003,  Service Pack 2 (build 3790)",
     L"Windows version 5.2 Service Pack 2 (build 3790), 32-bit", 0, 0, 0, L"IsWinNT IsWinXP IsX86",
     L"5.2.3790 platform 2 [Service Pack 2]"},
    {L"win2003", L"Windows Server 2003, Standard Edition Service Pack 2 (build 3790)",
     L"Windows Server version 5.2 Service Pack 2 (build 3790), 32-bit", 0, 0, 0, L"IsWinNT IsWinXP IsX86",
     L"5.2.3790 platform 2 [Service Pack 2]"},
    // Product kind 0x1C has no edition text.
    {L"vista", L"Windows Vista , 32-bit Service Pack 2 (build 6002)",
     L"Windows Vista Ultimate N Service Pack 2 (build 6002), 32-bit", 0, 1, 1, L"IsWinNT IsWinVista IsX86",
     L"6.0.6002 platform 2 [Service Pack 2]"},
    {L"win2008", L"Windows Server 2008 Standard Edition, 32-bit Service Pack 2 (build 6002)",
     L"Windows Server 2008 Standard Service Pack 2 (build 6002), 32-bit", 0, 0, 0,
     L"IsWinNT IsWinVista IsX86", L"6.0.6002 platform 2 [Service Pack 2]"},
    {L"win7",
     L"PlatformId=2, BuildNumber=7601, MajorVersion=6, MinorVersion=1, ProductType=3, SuiteMask=256, "
     L"ProcessorArchitecture=0, Service Pack=Service Pack 1 Service Pack 1 (build 7601)",
     L"Windows Server 2008 R2 Standard Service Pack 1 (build 7601), 32-bit", 0, 0, 0,
     L"IsWinNT IsWinVista IsX86", Win7Numbers},
    {L"win2008r2",
     L"PlatformId=2, BuildNumber=7601, MajorVersion=6, MinorVersion=1, ProductType=1, SuiteMask=256, "
     L"ProcessorArchitecture=0, Service Pack=Service Pack 1 Service Pack 1 (build 7601)",
     L"Windows 7 Ultimate N Service Pack 1 (build 7601), 32-bit", 0, 0, 0, L"IsWinNT IsWinVista IsX86",
     Win7Numbers},
    {L"win8", Win8Text, L"Windows 8 Ultimate N (build 9200), 32-bit", 0, 0, 0, L"IsWinNT IsWinVista IsX86",
     Win8Numbers},
    // Without a compatibility manifest GetVersionExW says 6.2.9200 for Windows 8.1 and 10 too; the
    // product name comes from the true version of RtlGetVersion.
    {L"win81", Win8Text, L"Windows 8.1 Ultimate N (build 9600), 32-bit", 0, 0, 0, L"IsWinNT IsWinVista IsX86",
     Win8Numbers},
    {L"win10", Win8Text, L"Windows 10 Ultimate N (build 18362), 32-bit", 0, 0, 0, L"IsWinNT IsWinVista IsX86",
     Win8Numbers},
    // NT before 2000 and the older platforms give their numbers only, without a build part.
    {L"nt40",
     L"PlatformId=2, BuildNumber=1381, MajorVersion=4, MinorVersion=0, ProductType=1, SuiteMask=0, "
     L"ProcessorArchitecture=0, Service Pack=Service Pack 6a",
     L"Windows version 4.0 Service Pack 6a (build 1381), 32-bit", 0, 0, 0, L"IsWinNT IsX86",
     L"4.0.1381 platform 2 [Service Pack 6a]"},
    {L"winme",
     L"PlatformId=1, BuildNumber=73010104, MajorVersion=4, MinorVersion=90, ProductType=0, SuiteMask=0, "
     L"ProcessorArchitecture=0",
     L"Windows version 4.90 (build 3000), 32-bit", 0, 0, 0, L"IsWin9x IsWinMe IsX86",
     L"4.90.73010104 platform 1 [ ]"},
    {L"win98",
     L"PlatformId=1, BuildNumber=67766446, MajorVersion=4, MinorVersion=10, ProductType=0, SuiteMask=0, "
     L"ProcessorArchitecture=0",
     L"Windows version 4.10 A (build 2222), 32-bit", 0, 0, 0, L"IsWin9x IsWin98 IsWin98SecondEdition IsX86",
     L"4.10.67766446 platform 1 [ A ]"},
    {L"win95",
     L"PlatformId=1, BuildNumber=67109814, MajorVersion=4, MinorVersion=0, ProductType=0, SuiteMask=0, "
     L"ProcessorArchitecture=0",
     L"Windows version 4.0 (build 950), 32-bit", 0, 0, 0, L"IsWin9x IsWin95 IsX86",
     L"4.0.67109814 platform 1 []"},
    {L"win31",
     L"PlatformId=0, BuildNumber=0, MajorVersion=3, MinorVersion=10, ProductType=0, SuiteMask=0, "
     L"ProcessorArchitecture=0",
     L"Windows version 3.10 Win32s 1.3 (build 0), 32-bit", 0, 0, 0, L"IsWin32s IsX86",
     L"3.10.0 platform 0 [Win32s 1.3]"},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(WineVersions, OSProbe, testing::ValuesIn(wineVersions),
                         [](const testing::TestParamInfo<WineVersionCase>& info) {
                           return VersionName(info.param);
                         });
