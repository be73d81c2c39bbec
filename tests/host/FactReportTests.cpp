// The machine's own facts in the two reports: identity, firmware, network adapters and drives, from
// hand-made facts: every kind of value, facts that could not be read, values that cannot be what
// they claim, and hostile texts.
#include "ReportSection.h"
#include "SampleInventory.h"

#include "host/inventory/Inventory.h"
#include "host/reports/JsonReport.h"
#include "host/reports/TextReport.h"
#include "host/reports/TextTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Tavrin::Native;
using Json = nlohmann::ordered_json;

namespace {

using namespace HostTests;

class FactReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (::Section section : {Section::Identity, Section::Firmware, Section::Network, Section::Storage})
      inventory.collected.Add(section);
    inventory.identity = SampleIdentity();
    inventory.firmware = SampleFirmware();
    inventory.network = SampleAdapters();
    inventory.storage = SampleDrives();
  }

  std::string Section(const std::string& heading) const {
    return HostTests::ReportSection(TextReport(inventory), heading);
  }
  Json JsonOf(const char* key) const { return Json::parse(JsonReport(inventory))[key]; }

  Inventory inventory;
};

} // namespace

TEST_F(FactReportTest, TextIdentityAndFirmware) {
  EXPECT_EQ(Section("Identity"), "Identity\n"
                                 "  Computer name   PC-042\n"
                                 "  DNS host name   pc-042\n"
                                 "  DNS domain      corp.example.com\n"
                                 "  Member of       domain CORP\n"
                                 "  User            CORP\\alice\n"
                                 "  Installed       2010-05-15 05:09:14 UTC\n"
                                 "  Last boot       2023-11-14 22:13:20 UTC\n"
                                 "  Time zone       W. Europe Standard Time\n"
                                 "  Time zone bias  -60 minutes (UTC+01:00)\n"
                                 "  Current bias    -120 minutes (UTC+02:00)\n");
  EXPECT_EQ(Section("Firmware"), "Firmware\n"
                                 "  SMBIOS version  3.2\n"
                                 "  System maker    HP\n"
                                 "  System model    HP EliteBook 840 G5\n"
                                 "  Serial number   5CG1234XYZ\n"
                                 "  UUID            4C4C4544-0035-3010-8048-B4C04F564E32\n"
                                 "  BIOS vendor     American Megatrends Inc.\n"
                                 "  BIOS version    F.12\n"
                                 "  BIOS date       2014-04-01\n"
                                 "  Board maker     HP\n"
                                 "  Board model     unavailable\n"
                                 "  Chassis         Notebook (type 10), a notebook kind\n");
}

TEST_F(FactReportTest, TextNetworkAdaptersOneBlockEach) {
  EXPECT_EQ(Section("Network adapters (2)"), "Network adapters (2)\n"
                                             "  Ethernet 2\n"
                                             "    Description  Intel(R) Ethernet Connection I219-V\n"
                                             "    Type         Ethernet\n"
                                             "    MAC address  02:FC:00:00:00:01\n"
                                             "    Status       up\n"
                                             "    DHCP         on\n"
                                             "    IPv4         192.0.2.2/24\n"
                                             "                 198.51.100.7/32\n"
                                             "    IPv6         fe80::fc:ff:fe00:1/64\n"
                                             "    Gateways     192.0.2.1\n"
                                             "                 fe80::1\n"
                                             "  Teredo\n"
                                             "    Description  Teredo Tunneling Pseudo-Interface\n"
                                             "    Type         tunnel\n"
                                             "    MAC address  none\n"
                                             "    Status       down\n"
                                             "    DHCP         off\n"
                                             "    IPv4         none\n"
                                             "    IPv6         none\n"
                                             "    Gateways     none\n");
}

// A drive that cannot be read keeps its row and type; the note says why, in the system's words.
TEST_F(FactReportTest, TextDrivesOneRowEach) {
  EXPECT_EQ(Section("Drives (3)"),
            "Drives (3)\n"
            "  Drive  Type     File system  Label        Serial              Size         Free  Note\n"
            "  -----  -------  -----------  -----------  -----------  -----------  -----------  "
            "--------------------------------\n"
            "  C:     fixed    NTFS         System       1234-ABCD      465.8 GiB    115.0 GiB\n"
            "  D:     CD-ROM   unavailable  unavailable  unavailable  unavailable  unavailable  "
            "Not ready. (code=0x00000015)\n"
            "  Z:     network  NTFS                      0000-0000    unavailable  unavailable  "
            "Access denied. (code=0x00000005)\n");
  // Without a drive that cannot be read, there is no note column.
  inventory.storage.resize(1);
  EXPECT_EQ(Section("Drives (1)"), "Drives (1)\n"
                                   "  Drive  Type   File system  Label   Serial          Size       Free\n"
                                   "  -----  -----  -----------  ------  ---------  ---------  ---------\n"
                                   "  C:     fixed  NTFS         System  1234-ABCD  465.8 GiB  115.0 GiB\n");
  inventory.storage.clear();
  inventory.network.clear();
  EXPECT_EQ(Section("Drives (0)"), "Drives (0)\n  (none)\n");
  EXPECT_EQ(Section("Network adapters (0)"), "Network adapters (0)\n  (none)\n");
}

TEST_F(FactReportTest, JsonOfTheMachinesOwnFacts) {
  const Json expected = Json::parse(R"json({
    "identity": {
      "netBiosName": "PC-042", "dnsHostName": "pc-042", "dnsDomain": "corp.example.com",
      "membership": {"kind": "domain", "name": "CORP"},
      "userName": "alice", "userDomain": "CORP",
      "installDate": "2010-05-15T05:09:14Z", "lastBoot": "2023-11-14T22:13:20Z",
      "timeZone": {"keyName": "W. Europe Standard Time", "biasMinutes": -60, "currentBiasMinutes": -120}
    },
    "firmware": {
      "smbiosVersion": "3.2",
      "system": {"manufacturer": "HP", "model": "HP EliteBook 840 G5", "serialNumber": "5CG1234XYZ",
                 "uuid": "4C4C4544-0035-3010-8048-B4C04F564E32"},
      "bios": {"vendor": "American Megatrends Inc.", "version": "F.12", "releaseDate": "2014-04-01",
               "releaseDateText": "04/01/2014"},
      "board": {"manufacturer": "HP", "model": null},
      "chassis": {"type": 10, "name": "Notebook", "notebook": true}
    },
    "network": [
      {"name": "Ethernet 2", "description": "Intel(R) Ethernet Connection I219-V", "type": "Ethernet",
       "macAddress": "02:FC:00:00:00:01", "status": "up", "dhcpEnabled": true,
       "ipv4": [{"address": "192.0.2.2", "prefixLength": 24}, {"address": "198.51.100.7", "prefixLength": 32}],
       "ipv6": [{"address": "fe80::fc:ff:fe00:1", "prefixLength": 64}],
       "gateways": ["192.0.2.1", "fe80::1"]},
      {"name": "Teredo", "description": "Teredo Tunneling Pseudo-Interface", "type": "tunnel",
       "macAddress": null, "status": "down", "dhcpEnabled": false, "ipv4": [], "ipv6": [], "gateways": []}
    ],
    "storage": [
      {"letter": "C:", "type": "fixed", "fileSystem": "NTFS", "label": "System", "serialNumber": "1234-ABCD",
       "totalBytes": 500107862016, "freeBytes": 123456789012, "volumeError": null, "spaceError": null},
      {"letter": "D:", "type": "CD-ROM", "fileSystem": null, "label": null, "serialNumber": null,
       "totalBytes": null, "freeBytes": null, "volumeError": 21, "spaceError": 21},
      {"letter": "Z:", "type": "network", "fileSystem": "NTFS", "label": "", "serialNumber": "0000-0000",
       "totalBytes": null, "freeBytes": null, "volumeError": null, "spaceError": 5}
    ]
  })json");
  EXPECT_EQ(Json::parse(JsonReport(inventory)), expected); // ordered: the keys' order counts too
}

// Beside the PC type the batteries decide, the machine section shows the firmware's chassis when
// both were collected: two facts, neither made of the other.
TEST_F(FactReportTest, ChassisBesideThePCType) {
  inventory.machine.reset(new MachineInfo(nullptr, nullptr, nullptr, new PCTypeInfo(L"Desktop"), nullptr));
  inventory.collected.Add(Section::Machine);
  const auto firstRows = [this] {
    const std::string machine = Section("Machine");
    const size_t second = machine.find('\n', machine.find('\n', machine.find('\n') + 1) + 1);
    return machine.substr(0, second + 1);
  };
  EXPECT_EQ(firstRows(), "Machine\n"
                         "  PC type           Desktop\n"
                         "  Chassis           Notebook (type 10), a notebook kind\n");
  inventory.firmware.chassisType = 3;
  inventory.firmware.chassisTypeName = "Desktop";
  inventory.firmware.notebookChassis = false;
  EXPECT_NE(Section("Machine").find("  Chassis           Desktop (type 3)\n"), std::string::npos);
  inventory.firmware.chassisType = 0x7E; // a type newer than the names known here
  inventory.firmware.chassisTypeName.reset();
  EXPECT_NE(Section("Machine").find("  Chassis           type 126\n"), std::string::npos);
  EXPECT_EQ(JsonOf("firmware")["chassis"], Json::parse(R"({"type": 126, "name": null, "notebook": false})"));
  inventory.firmware.chassisType.reset();
  EXPECT_NE(Section("Machine").find("  Chassis           unavailable\n"), std::string::npos);
  // Without the firmware, the machine section is as it always was.
  inventory.collected = SectionSet::None();
  inventory.collected.Add(Section::Machine);
  EXPECT_EQ(Section("Machine").find("Chassis"), std::string::npos);
  EXPECT_EQ(Json::parse(JsonReport(inventory))["machine"]["pcType"], "Desktop");
}

// Facts the system did not give: "unavailable" in the text, null in the JSON; lists are empty.
TEST_F(FactReportTest, EveryFactThatCouldNotBeReadIsUnavailable) {
  inventory.identity = IdentityFacts();
  inventory.firmware = SmbiosFacts();
  DriveFacts drive;
  drive.letter = L'Q';
  drive.type = 0;
  inventory.storage = {drive};
  NetworkAdapterFacts adapter;
  inventory.network = {adapter};
  for (const char* heading : {"Identity", "Firmware"}) {
    const std::string section = Section(heading);
    size_t rows = 0;
    for (size_t at = section.find('\n'); at + 1 < section.size(); at = section.find('\n', at + 1)) {
      const size_t end = section.find('\n', at + 1);
      EXPECT_EQ(section.substr(end - 11, 11), "unavailable") << section.substr(at + 1, end - at - 1);
      ++rows;
    }
    EXPECT_EQ(rows, heading == std::string("Identity") ? 10u : 11u);
  }
  EXPECT_EQ(JsonOf("identity"), Json::parse(R"({"netBiosName": null, "dnsHostName": null, "dnsDomain": null,
    "membership": null, "userName": null, "userDomain": null, "installDate": null, "lastBoot": null,
    "timeZone": null})"));
  EXPECT_EQ(JsonOf("firmware"), Json::parse(R"({"smbiosVersion": null,
    "system": {"manufacturer": null, "model": null, "serialNumber": null, "uuid": null},
    "bios": {"vendor": null, "version": null, "releaseDate": null, "releaseDateText": null},
    "board": {"manufacturer": null, "model": null},
    "chassis": {"type": null, "name": null, "notebook": null}})"));
  EXPECT_EQ(Section("Drives (1)"),
            "Drives (1)\n"
            "  Drive  Type     File system  Label        Serial              Size         Free\n"
            "  -----  -------  -----------  -----------  -----------  -----------  -----------\n"
            "  Q:     unknown  unavailable  unavailable  unavailable  unavailable  unavailable\n");
  EXPECT_EQ(JsonOf("storage")[0], Json::parse(R"({"letter": "Q:", "type": "unknown", "fileSystem": null,
    "label": null, "serialNumber": null, "totalBytes": null, "freeBytes": null, "volumeError": null,
    "spaceError": null})"));
  EXPECT_EQ(JsonOf("network")[0]["macAddress"], nullptr);
}

// Values the system gave that cannot be what they claim: each is unavailable, alone.
TEST_F(FactReportTest, ImplausibleValuesAreUnavailableFieldByField) {
  const struct {
    long long seconds;
    const char* text; // the install date shown, or null for unavailable
  } moments[] = {
      {0, nullptr},         // never written
      {315532799, nullptr}, // 1979-12-31 23:59:59, before any PC's clock
      {315532800, "1980-01-01 00:00:00 UTC"},
      {4102444799, "2099-12-31 23:59:59 UTC"},
      {4102444800, nullptr}, // 2100
      {-1, nullptr},
      {0x100000000LL, nullptr},
  };
  for (const auto& moment : moments) {
    inventory.identity.installDate = static_cast<unsigned long>(moment.seconds);
    inventory.identity.bootTime = moment.seconds;
    const std::string expected = moment.text ? moment.text : "unavailable";
    const std::string identity = Section("Identity");
    EXPECT_NE(identity.find("  Last boot       " + expected + "\n"), std::string::npos) << moment.seconds;
    const Json json = JsonOf("identity");
    if (moment.text) {
      EXPECT_EQ(json["lastBoot"], std::string(moment.text).replace(10, 1, "T").replace(19, 4, "Z"));
    } else {
      EXPECT_TRUE(json["lastBoot"].is_null()) << moment.seconds;
    }
    if (moment.seconds >= 0 && moment.seconds <= 0xFFFFFFFFLL) {
      EXPECT_EQ(json["installDate"], json["lastBoot"]) << moment.seconds;
    }
  }

  // A bias beyond a day has no UTC offset; the minutes are shown as given.
  inventory.identity.timeZone = TimeZoneFacts{std::nullopt, 2000000000L, -1441};
  EXPECT_NE(Section("Identity")
                .find("  Time zone       unavailable\n"
                      "  Time zone bias  2000000000 minutes\n"
                      "  Current bias    -1441 minutes\n"),
            std::string::npos)
      << Section("Identity");
  EXPECT_EQ(JsonOf("identity")["timeZone"],
            Json::parse(R"({"keyName": null, "biasMinutes": 2000000000, "currentBiasMinutes": -1441})"));

  // A prefix longer than the address: the address stays, its prefix length is unavailable.
  inventory.network[0].ipv4Addresses = {{L"192.0.2.2", 33}};
  inventory.network[0].ipv6Addresses = {{L"2001:db8::2", 128}, {L"2001:db8::3", 255}};
  EXPECT_NE(Section("Network adapters (2)")
                .find("    IPv4         192.0.2.2 (prefix length unavailable)\n"
                      "    IPv6         2001:db8::2/128\n"
                      "                 2001:db8::3 (prefix length unavailable)\n"),
            std::string::npos)
      << Section("Network adapters (2)");
  const Json adapter = JsonOf("network")[0];
  EXPECT_EQ(adapter["ipv4"], Json::parse(R"([{"address": "192.0.2.2", "prefixLength": null}])"));
  EXPECT_EQ(adapter["ipv6"], Json::parse(R"([{"address": "2001:db8::2", "prefixLength": 128},
    {"address": "2001:db8::3", "prefixLength": null}])"));

  // A BIOS date that is not a date: the text as the table gives it, no ISO date.
  inventory.firmware.biosReleaseDate = "13/45/2014";
  inventory.firmware.biosReleaseDateIso.reset();
  EXPECT_NE(Section("Firmware").find("  BIOS date       13/45/2014 (not a date)\n"), std::string::npos);
  EXPECT_EQ(JsonOf("firmware")["bios"]["releaseDate"], nullptr);
  EXPECT_EQ(JsonOf("firmware")["bios"]["releaseDateText"], "13/45/2014");
}

// Texts from the machine, its firmware and its network: one line each in the text report, cut to
// the cell's width; whole and exact in the JSON.
TEST_F(FactReportTest, HostileTextsOneLineInTheTextExactInTheJson) {
  const std::string hostile = "Evil\r\nFake row\x1B[2J\a & <b>\"quoted\"</b>";
  const std::wstring wide = L"Evil\r\nFake row\x1B[2J\a & <b>\"quoted\"</b>";
  const std::string shown = "Evil\\r\\nFake row\\x1B[2J\\x07 & <b>\"quoted\"</b>";
  const std::wstring huge(5000, L'h');
  inventory.identity.netBiosName = wide;
  inventory.identity.dnsDomain = huge;
  inventory.identity.join = JoinFacts{JoinFacts::Workgroup, wide};
  inventory.identity.timeZone->keyName = wide;
  inventory.firmware.systemSerialNumber = hostile;
  inventory.firmware.boardProduct = std::string(5000, 'b');
  inventory.network[0].friendlyName = wide;
  inventory.network[0].description = huge;
  inventory.network[1].gateways = {wide};
  inventory.storage[0].volume->label = wide;

  const std::string text = TextReport(inventory);
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
  EXPECT_EQ(text.find('\a'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_LT(text.size(), 5000u);
  const std::string cut = std::string(TextTable::MaxCellWidth - 1, 'h') + TextTable::CutMark;
  for (const std::string& line :
       {"  Computer name   " + shown, "  DNS domain      " + cut, "  Member of       workgroup " + shown,
        "  Time zone       " + shown, "  Serial number   " + shown,
        "  Board model     " + std::string(59, 'b') + TextTable::CutMark, "  " + shown,
        "    Description  " + cut, "    Gateways     " + shown})
    EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\n" << text;
  EXPECT_NE(text.find("\n  C:     fixed    NTFS         " + shown + "  1234-ABCD"), std::string::npos)
      << text;

  const Json json = Json::parse(JsonReport(inventory));
  EXPECT_EQ(json["identity"]["netBiosName"], hostile);
  EXPECT_EQ(json["identity"]["dnsDomain"], std::string(5000, 'h'));
  EXPECT_EQ(json["identity"]["membership"]["name"], hostile);
  EXPECT_EQ(json["identity"]["timeZone"]["keyName"], hostile);
  EXPECT_EQ(json["firmware"]["system"]["serialNumber"], hostile);
  EXPECT_EQ(json["firmware"]["board"]["model"], std::string(5000, 'b'));
  EXPECT_EQ(json["network"][0]["name"], hostile);
  EXPECT_EQ(json["network"][0]["description"], std::string(5000, 'h'));
  EXPECT_EQ(json["network"][1]["gateways"][0], hostile);
  EXPECT_EQ(json["storage"][0]["label"], hostile);
}

// Every section, in the agreed order, in both reports.
TEST_F(FactReportTest, TheNewSectionsTakeTheirPlacesInBothReports) {
  inventory.collected = SectionSet::All();
  inventory.machine.reset(new MachineInfo(nullptr, nullptr, nullptr, nullptr, nullptr));
  const std::string text = TextReport(inventory);
  size_t previous = 0;
  for (const char* heading : {"Identity\n", "\nMachine\n", "\nFirmware\n", "\nMonitors (0)\n",
                              "\nConnected devices (0)\n", "\nNetwork adapters (2)\n", "\nDrives (3)\n",
                              "\nInstalled applications (0)\n", "\nRecent documents", "\nUser documents"}) {
    const size_t position = text.find(heading);
    ASSERT_NE(position, std::string::npos) << heading;
    EXPECT_GE(position, previous) << heading;
    previous = position;
  }
  EXPECT_EQ(text.rfind("Identity\n", 0), 0u);
  std::vector<std::string> keys;
  const Json json = Json::parse(JsonReport(inventory));
  for (const auto& item : json.items())
    keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"identity", "machine", "firmware", "monitors", "monitorDevices",
                                            "devices", "network", "storage", "applications",
                                            "recentDocuments", "userDocuments"}));
}
