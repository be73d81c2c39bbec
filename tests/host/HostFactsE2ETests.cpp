// inventory.exe from the installed package, asked for the machine's own facts: identity, firmware,
// network adapters and drives. Their values must be what the platform holds, as this process
// asks it and as the Linux host's own files say; a drive that cannot be read is listed, and a
// timeout inside a section that loops cancels it and names it.
#include "InventoryProgram.h"

#include "native/facts/DriveText.h"
#include "native/facts/FirmwareFacts.h"
#include "native/facts/NetworkAdapterFacts.h"
#include "native/text/Utf8.h"
#include "tests/facts/UnixHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDrive.h"

#include <windows.h>

#include <lm.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using HostTests::Keys;
using HostTests::RunInventoryProgram;
using Json = nlohmann::ordered_json;
using TestSupport::TempFolder;
using TestSupport::TestDrive;

namespace {

// All four sections that TextReportHasOneSectionPerInventoryInOrder does not cover, asked for
// together in EachNewSectionAloneAndAllInOrder.
const wchar_t* const NewSections = L"identity,firmware,network,storage";

Json RunJson(const std::vector<std::wstring>& arguments) {
  const auto run = RunInventoryProgram(arguments);
  EXPECT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_EQ(run.errors, "");
  // With exceptions turned off, output that is not JSON parses to a discarded value instead of
  // throwing, so the comparisons that follow fail rather than abort the test.
  return Json::parse(run.output, nullptr, false);
}

Json ComputerName(COMPUTER_NAME_FORMAT format) {
  wchar_t name[256] = L"";
  DWORD size = 256;
  // On failure the expectation is JSON null, which is what a report holds when it has no name.
  if (!GetComputerNameExW(format, name, &size))
    return nullptr;
  return ToUtf8(name);
}

// "2010-05-15T05:09:14Z" for seconds since 1970, worked out by the system's own calendar.
std::string IsoMomentOf(unsigned long long secondsSince1970) {
  // A FILETIME counts 100-nanosecond ticks from 1601, so 10,000,000 ticks make a second and the
  // constant adds the ticks between 1601 and 1970; 0 seconds thus gives 1970-01-01T00:00:00Z.
  const unsigned long long ticks = secondsSince1970 * 10000000ULL + 116444736000000000ULL;
  // The 64-bit tick count is split into its low and high 32-bit halves.
  const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  EXPECT_TRUE(FileTimeToSystemTime(&time, &utc));
  char text[32];
  snprintf(text, sizeof(text), "%04u-%02u-%02uT%02u:%02u:%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
           utc.wMinute, utc.wSecond);
  return text;
}

// Seconds since 1970 of "2010-05-15T05:09:14Z".
long long SecondsOf(const std::string& iso) {
  SYSTEMTIME utc{};
  // All six fields must be read, or the text is not in the expected form.
  EXPECT_EQ(sscanf(iso.c_str(), "%4hu-%2hu-%2huT%2hu:%2hu:%2huZ", &utc.wYear, &utc.wMonth, &utc.wDay,
                   &utc.wHour, &utc.wMinute, &utc.wSecond),
            6)
      << iso;
  FILETIME time{};
  EXPECT_TRUE(SystemTimeToFileTime(&utc, &time));
  const unsigned long long ticks =
      (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // The inverse of IsoMomentOf: removes the 1601-to-1970 offset and divides the ticks down to
  // whole seconds.
  return static_cast<long long>((ticks - 116444736000000000ULL) / 10000000ULL);
}

// An absent fact is expected as JSON null, not as an empty string.
Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The link-layer address of a Unix interface as Windows writes it ("02:FC:00:00:00:01").
std::string UnixMacAddress(const std::string& interfaceName) {
  std::string address = FactsTests::UnixFileLine("/sys/class/net/" + interfaceName + "/address");
  for (char& c : address)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return address;
}

// Finds a drive by its "C:" form; the pointer refers into storage, and null means the letter is
// not listed.
const Json* Drive(const Json& storage, wchar_t letter) {
  const std::string name = std::string(1, static_cast<char>(letter)) + ":";
  for (const Json& drive : storage)
    if (drive["letter"] == name)
      return &drive;
  return nullptr;
}

} // namespace

TEST(FactsE2E, IdentityIsWhatThePlatformHolds) {
  const Json json = RunJson({L"--json", L"--only", L"identity"});
  ASSERT_EQ(Keys(json), std::vector<std::string>{"identity"});
  const Json& identity = json["identity"];
  EXPECT_EQ(identity["netBiosName"], ComputerName(ComputerNameNetBIOS));
  EXPECT_EQ(identity["dnsHostName"], ComputerName(ComputerNameDnsHostname));
  EXPECT_EQ(identity["dnsDomain"], ComputerName(ComputerNameDnsDomain));

  wchar_t* joined = nullptr;
  NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
  ASSERT_EQ(NetGetJoinInformation(nullptr, &joined, &status), 0u);
  const std::string joinName = ToUtf8(joined);
  NetApiBufferFree(joined);
  // The membership check below holds only for a workgroup answer.
  ASSERT_EQ(status, NetSetupWorkgroupName); // Wine's answer, whatever the machine
  EXPECT_EQ(identity["membership"], (Json{{"kind", "workgroup"}, {"name", joinName}}));

  wchar_t user[UNLEN + 1] = L"";
  DWORD size = UNLEN + 1;
  ASSERT_TRUE(GetUserNameW(user, &size));
  EXPECT_EQ(identity["userName"], ToUtf8(user));
  // For a local account the user's domain is the computer's NetBIOS name.
  EXPECT_EQ(identity["userDomain"], ComputerName(ComputerNameNetBIOS)); // a local account

  DWORD installDate = 0;
  size = sizeof(installDate);
  // An install date is expected only if the value exists and falls in 1980 or later; in any other
  // case the report must hold null.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"InstallDate",
                   RRF_RT_REG_DWORD, nullptr, &installDate, &size) == ERROR_SUCCESS &&
      installDate >= 315532800) // from 1980 on
    EXPECT_EQ(identity["installDate"], IsoMomentOf(installDate));
  else
    EXPECT_TRUE(identity["installDate"].is_null());

  // The last boot: now less the time since, as this process sees both, to a few seconds.
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const unsigned long long ticks =
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // Boot time is now, in seconds since 1970, less the uptime in whole seconds; the 5-second
  // tolerance covers the time between the program's run and this calculation.
  const long long boot = static_cast<long long>((ticks - 116444736000000000ULL) / 10000000ULL) -
                         static_cast<long long>(GetTickCount64() / 1000);
  ASSERT_TRUE(identity["lastBoot"].is_string());
  EXPECT_NEAR(static_cast<double>(SecondsOf(identity["lastBoot"])), static_cast<double>(boot), 5.0);

  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  const DWORD zoneResult = GetDynamicTimeZoneInformation(&zone);
  ASSERT_NE(zoneResult, TIME_ZONE_ID_INVALID);
  // The bias in effect adds the daylight or the standard bias to the base bias: Bias -60 with
  // DaylightBias -60 during daylight time gives -120.
  const long current =
      zone.Bias + (zoneResult == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
  EXPECT_EQ(identity["timeZone"],
            (Json{{"keyName", zone.TimeZoneKeyName[0] ? Json(ToUtf8(zone.TimeZoneKeyName)) : Json(nullptr)},
                  {"biasMinutes", zone.Bias},
                  {"currentBiasMinutes", current}}));
}

TEST(FactsE2E, FirmwareIsWhatTheTableHolds) {
  const Json json = RunJson({L"--json", L"--only", L"firmware"});
  ASSERT_EQ(Keys(json), std::vector<std::string>{"firmware"});
  // Reads the same table in this process, so the expected JSON is built from the same facts the
  // program read; the test requires that the table has a version.
  const Tavrin::Native::SmbiosFacts facts = Tavrin::Native::ReadFirmwareFacts();
  ASSERT_TRUE(facts.version);
  const Json expected = {
      {"smbiosVersion", std::to_string(facts.version->major) + "." + std::to_string(facts.version->minor)},
      {"system",
       {{"manufacturer", Text(facts.systemManufacturer)},
        {"model", Text(facts.systemProductName)},
        {"serialNumber", Text(facts.systemSerialNumber)},
        {"uuid", Text(facts.systemUuid)}}},
      {"bios",
       {{"vendor", Text(facts.biosVendor)},
        {"version", Text(facts.biosVersion)},
        {"releaseDate", Text(facts.biosReleaseDateIso)},
        {"releaseDateText", Text(facts.biosReleaseDate)}}},
      {"board", {{"manufacturer", Text(facts.boardManufacturer)}, {"model", Text(facts.boardProduct)}}},
      {"chassis",
       {{"type", facts.chassisType ? Json(*facts.chassisType) : Json(nullptr)},
        {"name", Text(facts.chassisTypeName)},
        {"notebook", facts.chassisType ? Json(facts.notebookChassis) : Json(nullptr)}}}};
  EXPECT_EQ(json["firmware"], expected);
  // Wine's table holds the host's DMI facts: its machine id as the UUID where the host has no
  // product_uuid (FactsTests checks each field).
  EXPECT_TRUE(json["firmware"]["system"]["uuid"].is_string());
}

TEST(FactsE2E, NetworkAdaptersAreTheUnixHostsInterfaces) {
  const Json json = RunJson({L"--json", L"--only", L"network"});
  ASSERT_EQ(Keys(json), std::vector<std::string>{"network"});
  const auto adapters = Tavrin::Native::ReadNetworkAdapters(std::function<void()>());
  // The in-process list and the report must hold the same number of adapters, in the same order,
  // because they are compared index by index.
  ASSERT_EQ(json["network"].size(), adapters.size());
  ASSERT_FALSE(adapters.empty()) << "the host has no interface but loopback";
  for (size_t i = 0; i < adapters.size(); ++i) {
    const Json& adapter = json["network"][i];
    EXPECT_EQ(Keys(adapter), (std::vector<std::string>{"name", "description", "type", "macAddress", "status",
                                                       "dhcpEnabled", "ipv4", "ipv6", "gateways"}));
    const std::string name = ToUtf8(adapters[i].friendlyName);
    EXPECT_EQ(adapter["name"], name);
    EXPECT_EQ(adapter["description"], ToUtf8(adapters[i].description));
    // Wine names each adapter after its Unix interface: the host's own file has its address.
    EXPECT_EQ(adapter["macAddress"], UnixMacAddress(name)) << name;
    // Only the number of IPv6 addresses is compared; IPv4 addresses are compared by address and
    // prefix length.
    EXPECT_EQ(adapter["ipv4"].size(), adapters[i].ipv4Addresses.size());
    EXPECT_EQ(adapter["ipv6"].size(), adapters[i].ipv6Addresses.size());
    for (size_t a = 0; a < adapters[i].ipv4Addresses.size(); ++a) {
      EXPECT_EQ(adapter["ipv4"][a]["address"], ToUtf8(adapters[i].ipv4Addresses[a].address));
      EXPECT_EQ(adapter["ipv4"][a]["prefixLength"], adapters[i].ipv4Addresses[a].prefixLength);
    }
    EXPECT_EQ(adapter["gateways"].size(), adapters[i].gateways.size());
    EXPECT_EQ(adapter["dhcpEnabled"], adapters[i].dhcpEnabled);
  }
}

TEST(FactsE2E, DrivesAreTheLogicalDrives) {
  const Json json = RunJson({L"--json", L"--only", L"storage"});
  ASSERT_EQ(Keys(json), std::vector<std::string>{"storage"});
  const Json& storage = json["storage"];
  const DWORD mask = GetLogicalDrives();
  std::string letters, expected;
  for (const Json& drive : storage)
    letters += drive["letter"].get<std::string>();
  // Bit 0 of the mask is A, so a mask of 0b101 gives "A:C:"; the concatenated letters also require
  // the report to list the drives in ascending order.
  for (int index = 0; index < 26; ++index)
    if (mask & (1UL << index))
      expected += std::string(1, static_cast<char>('A' + index)) + ":";
  EXPECT_EQ(letters, expected);
  for (const Json& drive : storage) {
    const std::wstring root = FromUtf8(drive["letter"].get<std::string>()) + L"\\";
    // Each type name is produced by the same DriveTypeName function, called on the drive's root,
    // for example "C:\".
    EXPECT_EQ(drive["type"], ToUtf8(Tavrin::Native::DriveTypeName(GetDriveTypeW(root.c_str()))));
  }
  const Json* c = Drive(storage, L'C');
  ASSERT_NE(c, nullptr);
  ULARGE_INTEGER available{}, total{}, free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &available, &total, &free));
  // Only the total size is compared, since free space can change between the program's run and
  // this call.
  EXPECT_EQ((*c)["totalBytes"], total.QuadPart);
  DWORD serial = 0;
  wchar_t fileSystem[MAX_PATH + 1] = L"";
  ASSERT_TRUE(
      GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, fileSystem, MAX_PATH + 1));
  char serialText[16];
  // The volume serial is written as two four-digit hexadecimal halves: 0x1234ABCD gives
  // "1234-ABCD".
  snprintf(serialText, sizeof(serialText), "%04lX-%04lX", serial >> 16, serial & 0xFFFF);
  EXPECT_EQ((*c)["serialNumber"], serialText);
  EXPECT_EQ((*c)["fileSystem"], ToUtf8(fileSystem));
  EXPECT_EQ((*c)["volumeError"], nullptr);
}

// A CD drive on a folder that is gone: listed with its type, its sizes unavailable and why; not an
// error of the section.
TEST(FactsE2E, ADriveThatCannotBeReadIsListedNotFailed) {
  TempFolder folder(L"e2e_gone");
  // The drive points at a path inside the folder that is never created, so its space cannot be
  // read.
  const TestDrive disc(DRIVE_CDROM, folder.PathOf(L"gone"));
  const Json json = RunJson({L"--json", L"--only", L"storage"});
  const Json* drive = Drive(json["storage"], disc.Letter());
  ASSERT_NE(drive, nullptr) << json.dump(2);
  EXPECT_EQ((*drive)["type"], "CD-ROM");
  EXPECT_EQ((*drive)["totalBytes"], nullptr);
  EXPECT_EQ((*drive)["freeBytes"], nullptr);
  // The reason is the Windows error code from the failed read, here ERROR_PATH_NOT_FOUND.
  EXPECT_EQ((*drive)["spaceError"], ERROR_PATH_NOT_FOUND);

  const auto text = RunInventoryProgram({L"--only", L"storage"});
  EXPECT_EQ(text.exitCode, 0u);
  // In the text report the drive's row shows its letter and type, and the word unavailable in each
  // of the two size columns.
  const std::regex row("\n  " + std::string(1, static_cast<char>(disc.Letter())) +
                       ":     CD-ROM +[^\n]* unavailable  unavailable  [^\n]+\n");
  EXPECT_TRUE(std::regex_search(text.output, row)) << text.output;
}

TEST(FactsE2E, EachNewSectionAloneAndAllInOrder) {
  const struct {
    const wchar_t* only;
    const char* key;
    const char* heading;
  } sections[] = {{L"identity", "identity", "Identity\n"},
                  {L"firmware", "firmware", "Firmware\n"},
                  {L"network", "network", "Network adapters ("},
                  {L"storage", "storage", "Drives ("}};
  // Each section alone gives just its JSON key, and its text report begins with that section's
  // heading.
  for (const auto& section : sections) {
    EXPECT_EQ(Keys(RunJson({L"--json", L"--only", section.only})), std::vector<std::string>{section.key});
    const auto text = RunInventoryProgram({L"--only", section.only});
    EXPECT_EQ(text.exitCode, 0u);
    EXPECT_EQ(text.output.rfind(section.heading, 0), 0u) << text.output;
  }
  const auto text = RunInventoryProgram({L"--only", NewSections});
  ASSERT_EQ(text.exitCode, 0u) << text.errors;
  size_t previous = 0;
  for (const auto& section : sections) {
    const size_t at = text.output.find(section.heading, previous);
    ASSERT_NE(at, std::string::npos) << section.heading << text.output;
    previous = at;
  }
  // The identity section's row shows the NetBIOS name as the computer name.
  EXPECT_NE(
      text.output.find("\n  Computer name   " + ComputerName(ComputerNameNetBIOS).get<std::string>() + "\n"),
      std::string::npos)
      << text.output;
}

// The deadline passes while the adapters or the drives are read: the run is cancelled at the
// section's next poll, or when it ends, and the message names it.
TEST(FactsE2E, ATimeoutInsideANewSectionCancelsAndNamesIt) {
  // Drives of their own, so that reading them outlasts the deadline on a fast machine too.
  TempFolder folder(L"e2e_slow");
  std::vector<std::unique_ptr<TestDrive>> drives;
  // Three fixed drives on the same folder lengthen the storage section so that it cannot finish
  // within the deadline.
  for (int i = 0; i < 3; ++i)
    drives.push_back(std::make_unique<TestDrive>(DRIVE_FIXED, folder.Path()));
  const struct {
    const wchar_t* only;
    const char* description;
  } cases[] = {{L"network", "network adapters"}, {L"storage", "drives"}, {L"storage,applications", "drives"}};
  for (const auto& c : cases) {
    // A timeout of one millisecond expires while the section is still being read.
    const auto run = RunInventoryProgram({L"--only", c.only, L"--timeout", L"0.001"});
    EXPECT_EQ(run.exitCode, 130u) << run.output;
    EXPECT_EQ(run.output, "");
    const std::regex message(
        std::string("inventory: cancelled while collecting ") + c.description +
        R"( \(\d+ entr(y|ies) visited\): the 0\.001 s timeout passed; nothing was printed\n)");
    EXPECT_TRUE(std::regex_match(run.errors, message)) << run.errors;
  }
}
