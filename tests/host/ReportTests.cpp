// The two reports of one hand-made inventory: the provider's sections (FactReportTests.cpp has the
// machine's own facts).
#include "ReportSection.h"
#include "SampleInventory.h"

#include "host/inventory/Inventory.h"
#include "host/reports/JsonReport.h"
#include "host/reports/TextReport.h"
#include "host/reports/TextTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using namespace HostTests;

// Adds one document type with its count; the fixture adds types out of report order so that the
// reports' sorting shows.
void AddDocuments(DocumentTypeInfoCollection& documents, const wchar_t* type, int count) {
  auto* item = new DocumentTypeInfo(type);
  item->Add(count);
  documents.Add(item);
}

// Every section of the provider collected, with values that test the formats: unreadable numbers,
// a monitor left of and above the primary one, texts beyond ASCII, applications and document types
// out of order.
class ReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // All six sections are marked collected, so each report holds every part the tests look for.
    for (::Section section : {Section::Machine, Section::Monitors, Section::Devices, Section::Applications,
                              Section::Recent, Section::Documents})
      inventory.collected.Add(section);
    inventory.machine.reset(SampleMachine());
    inventory.osName = L"Windows 7 Professional Service Pack 1 (build 7601.24544), 64-bit";
    inventory.monitors.Add(new Monitor(1920, 1080, 0, 0, 32, 60));
    // As signed 32-bit values 0xFFFFFB00 is -1280 and 0xFFFFFFCE is -50, which puts this monitor
    // left of and above the first; its refresh rate of 0 is flagged as not read, so both reports
    // show it as unavailable.
    inventory.monitors.Add(new Monitor(1280, 1024, 0xFFFFFB00, 0xFFFFFFCE, 16, 0,
                                       Monitor::EveryReading & ~Monitor::RefreshRateRead));
    // The instance ids pair with the monitors by position: the first monitor has one, the second
    // none.
    inventory.monitorInstanceIds = {L"DISPLAY\\DEL4093\\5&2b0e5c3&0&UID4352", std::nullopt};
    inventory.monitorDevices = SampleMonitorDevices();
    inventory.devices.Add(&device);
    inventory.applications = SampleApplications();
    // Recent types total 2 + 5 + 2 = 9 documents and user types 1 + 1 + 3 = 5, with .txt and .TXT
    // counted as two types; the headings checked below carry these counts.
    AddDocuments(inventory.recentDocuments, L".doc", 2);
    AddDocuments(inventory.recentDocuments, L".XLS", 5);
    AddDocuments(inventory.recentDocuments, L".pdf", 2);
    AddDocuments(inventory.userDocuments, L".txt", 1);
    AddDocuments(inventory.userDocuments, L".TXT", 1);
    AddDocuments(inventory.userDocuments, L".gz", 3);
  }

  std::string Section(const std::string& heading) const {
    // Renders the whole text report on each call and cuts out one section, so a change made to
    // inventory inside a test shows in the next call.
    return HostTests::ReportSection(TextReport(inventory), heading);
  }

  // The description starts with a letter beyond ASCII, which the text report must write as its two
  // UTF-8 bytes and count as one column.
  DeviceInfo device{L"USB\\VID_1234&PID_5678\\0001", L"HIDClass", L"\x00C4rger-Tastatur"};
  Inventory inventory;
};

} // namespace

TEST_F(ReportTest, JsonHasEveryKeyInOrderWithUnreadableNumbersAsNull) {
  // The fixture's unsigned left and top come out as -1280 and -50, the unread refresh rate and the
  // missing instance id as null; applications are not sorted by name here as they are in the text,
  // while document types take the same order as there.
  const Json expected = Json::parse(R"json({
    "machine": {
      "processors": [
        {"name": "Intel(R) Core(TM) i7-8650U", "identifier": "x86 Family 6 Model 142 Stepping 10",
         "vendor": "GenuineIntel", "frequencyMHz": 2112, "platformId": null},
        {"name": "\u00DCn\u00EFc\u00F8d\u00E9 \u2713 CPU", "identifier": "", "vendor": "",
         "frequencyMHz": null, "platformId": 1}
      ],
      "processorCount": 2,
      "processorArchitecture": 9,
      "memoryBytes": 17179869184,
      "osName": "Windows 7 Professional Service Pack 1 (build 7601.24544), 64-bit",
      "os": "Microsoft Windows 7 Professional Service Pack 1 (build 7601)",
      "pcType": "Laptop",
      "languages": {"systemDefault": 1033, "systemDefaultUI": 1031, "userDefault": 1036, "userDefaultUI": 1040}
    },
    "monitors": [
      {"width": 1920, "height": 1080, "left": 0, "top": 0, "bitsPerPixel": 32, "refreshHz": 60,
       "instanceId": "DISPLAY\\DEL4093\\5&2b0e5c3&0&UID4352"},
      {"width": 1280, "height": 1024, "left": -1280, "top": -50, "bitsPerPixel": 16, "refreshHz": null,
       "instanceId": null}
    ],
    "monitorDevices": [
      {"instanceId": "DISPLAY\\DEL4093\\5&2b0e5c3&0&UID4352", "description": "Dell P2414H (DisplayPort)",
       "maker": "DEL", "productCode": 16531, "serial": "7MT0186N1CXL", "name": "DELL P2414H", "week": 12,
       "year": 2016, "modelYear": null, "edid": "valid"},
      {"instanceId": "DISPLAY\\AUO403D\\4&1b2c3d&0&UID265988", "description": "Generic PnP Monitor",
       "maker": "AUO", "productCode": 61, "serial": "119459", "name": "B140 \uFFFD", "week": null,
       "year": null, "modelYear": 2019, "edid": "valid"},
      {"instanceId": "ROOT\\TAVRINMONITOR\\0000", "description": null, "maker": null, "productCode": null,
       "serial": null, "name": null, "week": null, "year": null, "modelYear": null, "edid": "invalid"},
      {"instanceId": "DISPLAY\\DEFAULT_MONITOR\\0000&0000", "description": "Generic Non-PnP\tMonitor",
       "maker": null, "productCode": null, "serial": null, "name": null, "week": null, "year": null,
       "modelYear": null, "edid": "missing"}
    ],
    "devices": [
      {"instanceId": "USB\\VID_1234&PID_5678\\0001", "class": "HIDClass", "description": "\u00C4rger-Tastatur"}
    ],
    "applications": [
      {"name": "zeta tool", "publisher": "Zeta Inc", "version": "2.0", "installDate": "2023-05-01",
       "installLocation": "C:\\Program Files\\Zeta\\", "estimatedSizeBytes": 1263616, "view": "64-bit",
       "scope": "machine", "userSid": null, "userName": null},
      {"name": "Alpha", "publisher": "", "version": "", "installDate": null, "installLocation": null,
       "estimatedSizeBytes": null, "view": "32-bit", "scope": "machine", "userSid": null, "userName": null},
      {"name": "beta \u2713", "publisher": "B\u00F6hm GmbH", "version": "1.0", "installDate": "2013-01-15",
       "installLocation": null, "estimatedSizeBytes": 4398046510080, "view": "32-bit", "scope": "user",
       "userSid": "S-1-5-21-1-2-3-1001", "userName": "PC-042\\bea"},
      {"name": "Alpha", "publisher": "", "version": "", "installDate": null, "installLocation": null,
       "estimatedSizeBytes": 0, "view": "32-bit", "scope": "user", "userSid": "S-1-5-21-1-2-3-1002",
       "userName": null}
    ],
    "recentDocuments": {".XLS": 5, ".doc": 2, ".pdf": 2},
    "userDocuments": {".gz": 3, ".TXT": 1, ".txt": 1}
  })json");
  const std::string report = JsonReport(inventory);
  ASSERT_FALSE(report.empty());
  // back() is reached only because the ASSERT above stops the test on an empty report.
  EXPECT_EQ(report.back(), '\n');
  const Json actual = Json::parse(report);
  EXPECT_EQ(actual, expected) << report; // ordered: the keys' order counts too
  // The texts are UTF-8 as such, not escaped.
  EXPECT_NE(report.find("\"B\xC3\xB6hm GmbH\""), std::string::npos);
}

TEST_F(ReportTest, JsonHoldsOnlyTheCollectedSections) {
  // With no section collected the JSON is an empty object, not one with null members.
  inventory.collected = SectionSet::None();
  EXPECT_EQ(Json::parse(JsonReport(inventory)), Json::object());
  // Recent is added before Monitors, yet monitors come first among the keys, so the key order
  // follows the report's own section order, not the order of adding.
  inventory.collected.Add(Section::Recent);
  inventory.collected.Add(Section::Monitors);
  const Json json = Json::parse(JsonReport(inventory));
  std::vector<std::string> keys;
  for (const auto& item : json.items())
    keys.push_back(item.key());
  // The monitors section writes two keys: the outputs, then the monitor devices.
  EXPECT_EQ(keys, (std::vector<std::string>{"monitors", "monitorDevices", "recentDocuments"}));
}

TEST_F(ReportTest, MissingMachineAndPartsAreNull) {
  // Without machine facts the machine key is still written, as null, and the text section has one
  // unavailable line.
  inventory.machine.reset();
  EXPECT_TRUE(Json::parse(JsonReport(inventory))["machine"].is_null());
  EXPECT_EQ(Section("Machine"), "Machine\n  unavailable\n");

  // A machine whose every part is null: processors become an empty array, every other member is
  // null, and the cleared osName is null rather than an empty string.
  inventory.machine.reset(new MachineInfo(nullptr, nullptr, nullptr, nullptr, nullptr));
  inventory.osName.clear();
  const Json expected =
      Json::parse(R"({"processors": [], "processorCount": null, "processorArchitecture": null,
    "memoryBytes": null, "osName": null, "os": null, "pcType": null, "languages": null})");
  EXPECT_EQ(Json::parse(JsonReport(inventory))["machine"], expected);
  // The label column is as wide as its longest label, Operating system at 16 characters, plus two
  // spaces; in the full section below, System UI language at 18 pushes the values two columns
  // further right.
  EXPECT_EQ(Section("Machine"), "Machine\n"
                                "  PC type           unavailable\n"
                                "  Windows           unavailable\n"
                                "  Operating system  unavailable\n"
                                "  Memory            unavailable\n"
                                "  Processors        unavailable\n"
                                "  Architecture      unavailable\n"
                                "  Languages         unavailable\n");
}

TEST_F(ReportTest, TextMachineSection) {
  // 17179869184 bytes is 16 times 2^30, hence 16.0 GiB; architecture 9 shows as x64, and language
  // ids 1033, 1031, 1036 and 1040 show as names with their hex form, 1033 as en-US (0x0409).
  EXPECT_EQ(Section("Machine"),
            "Machine\n"
            "  PC type             Laptop\n"
            "  Windows             Windows 7 Professional Service Pack 1 (build 7601.24544), 64-bit\n"
            "  Operating system    Microsoft Windows 7 Professional Service Pack 1 (build 7601)\n"
            "  Memory              16.0 GiB (17179869184 bytes)\n"
            "  Processors          2\n"
            "  Architecture        x64 (9)\n"
            "  System language     en-US (0x0409)\n"
            "  System UI language  de-DE (0x0407)\n"
            "  User language       fr-FR (0x040C)\n"
            "  User UI language    it-IT (0x0410)\n");
  // Section("Machine") above ends before the processor table, so the table is looked for in the
  // whole report.
  const std::string text = TextReport(inventory);
  // The name of 13 characters fills its column of 26 as the others do; identifier and vendor empty.
  const std::string processors = "  #  Name                        Identifier                          "
                                 "Vendor                MHz  Platform ID\n"
                                 "  -  --------------------------  ----------------------------------  "
                                 "------------  -----------  -----------\n"
                                 "  0  Intel(R) Core(TM) i7-8650U  x86 Family 6 Model 142 Stepping 10  "
                                 "GenuineIntel         2112  unavailable\n"
                                 "  1  \xC3\x9Cn\xC3\xAF"
                                 "c\xC3\xB8"
                                 "d\xC3\xA9 \xE2\x9C\x93 CPU" +
                                 std::string(13 + 2 + 34 + 2 + 12 + 2, ' ') + "unavailable            1\n";
  EXPECT_NE(text.find(processors), std::string::npos) << text;
}

TEST_F(ReportTest, TextSectionsInOrderWithAlignedColumns) {
  // Numbers are right-aligned: Left is five wide to fit -1280, Monitor device 35 wide for the
  // instance id. In the devices table that follows, product codes show in hex, 16531 as 0x4093 and
  // 61 as 0x003D, and the name B140 with U+FFFD counts six characters in a column of 11.
  EXPECT_EQ(
      Section("Monitors (2)"),
      "Monitors (2)\n"
      "  Width  Height   Left  Top  Bits per pixel  Refresh (Hz)  Monitor device\n"
      "  -----  ------  -----  ---  --------------  ------------  -----------------------------------\n"
      "   1920    1080      0    0              32            60  DISPLAY\\DEL4093\\5&2b0e5c3&0&UID4352\n"
      "   1280    1024  -1280  -50              16   unavailable  unavailable\n");
  // Every fact of a device without a sound block is unavailable; a byte that is no text shows as
  // U+FFFD and a tab escaped, in columns that count characters.
  EXPECT_EQ(Section("Monitor devices (4)"),
            "Monitor devices (4)\n"
            "  Instance ID                           Description                Maker        Product      "
            "Serial        Name                Week         Year   Model year  EDID\n"
            "  ------------------------------------  -------------------------  -----------  -----------  "
            "------------  -----------  -----------  -----------  -----------  -------\n"
            "  DISPLAY\\DEL4093\\5&2b0e5c3&0&UID4352   Dell P2414H (DisplayPort)  DEL          0x4093       "
            "7MT0186N1CXL  DELL P2414H           12         2016  unavailable  valid\n"
            "  DISPLAY\\AUO403D\\4&1b2c3d&0&UID265988  Generic PnP Monitor        AUO          0x003D       "
            "119459        B140 \xEF\xBF\xBD       unavailable  unavailable         2019  valid\n"
            "  ROOT\\TAVRINMONITOR\\0000               unavailable                unavailable  unavailable  "
            "unavailable   unavailable  unavailable  unavailable  unavailable  invalid\n"
            "  DISPLAY\\DEFAULT_MONITOR\\0000&0000     Generic Non-PnP\\tMonitor   unavailable  unavailable  "
            "unavailable   unavailable  unavailable  unavailable  unavailable  missing\n");
  // In the applications table that follows, 1263616 bytes show as 1.2 MiB, 4398046510080, 1 KiB
  // short of 4 TiB, as 4.0 TiB, a size of 0 as 0 KiB and an unread one as unavailable; a user
  // scope shows the user's name or, lacking one, the SID.
  EXPECT_EQ(Section("Connected devices (1)"),
            "Connected devices (1)\n"
            "  Instance ID                 Class     Description\n"
            "  --------------------------  --------  --------------\n"
            "  USB\\VID_1234&PID_5678\\0001  HIDClass  \xC3\x84rger-Tastatur\n");
  // Sorted by name without regard to case, equal names in the order of the scopes; the check mark
  // and the umlaut count as one column each.
  EXPECT_EQ(Section("Installed applications (4)"),
            "Installed applications (4)\n"
            "  Name       Publisher  Version  Installed           Size  View    Scope\n"
            "  ---------  ---------  -------  -----------  -----------  ------  ------------------------\n"
            "  Alpha                          unavailable  unavailable  32-bit  machine\n"
            "  Alpha                          unavailable        0 KiB  32-bit  user S-1-5-21-1-2-3-1002\n"
            "  beta \xE2\x9C\x93     B\xC3\xB6hm GmbH  1.0      2013-01-15       4.0 TiB  32-bit  user "
            "PC-042\\bea\n"
            "  zeta tool  Zeta Inc   2.0      2023-05-01       1.2 MiB  64-bit  machine\n");
  // Most frequent first; equal counts by type.
  EXPECT_EQ(Section("Recent documents (3 types, 9 documents)"), "Recent documents (3 types, 9 documents)\n"
                                                                "  Type  Count\n"
                                                                "  ----  -----\n"
                                                                "  .XLS      5\n"
                                                                "  .doc      2\n"
                                                                "  .pdf      2\n");
  // With equal counts of 1, .TXT comes before .txt, the two spellings being separate types.
  EXPECT_EQ(Section("User documents (3 types, 5 documents)"), "User documents (3 types, 5 documents)\n"
                                                              "  Type  Count\n"
                                                              "  ----  -----\n"
                                                              "  .gz       3\n"
                                                              "  .TXT      1\n"
                                                              "  .txt      1\n");
  const std::string text = TextReport(inventory);
  size_t previous = 0;
  // The headings must appear in this order; all but the first start with a newline so they match
  // only at the start of a line, and the last two stop short because their counts follow.
  for (const char* heading :
       {"Machine\n", "\nMonitors (2)\n", "\nMonitor devices (4)\n", "\nConnected devices (1)\n",
        "\nInstalled applications (4)\n", "\nRecent documents", "\nUser documents"}) {
    const size_t position = text.find(heading);
    ASSERT_NE(position, std::string::npos) << heading;
    EXPECT_GE(position, previous) << heading;
    previous = position;
  }
}

// A monitor's numbers are shown when the system gave them, whatever their value: settings that
// could not be read are unavailable (not a 0 x 0 monitor), and a width of 0xFFFFFFFF is a width.
TEST_F(ReportTest, MonitorNumbersAreShownByTheirReadingsNotByTheirValues) {
  // Readings decide, not values: flags of 0 leave every number unread, the six-argument form reads
  // all six as the fixture's first monitor does, and the third monitor has only width and height
  // read.
  inventory.monitors.Clear();
  inventory.monitorInstanceIds.clear();
  inventory.monitors.Add(new Monitor(0, 0, 0, 0, 0, 0, 0));
  // 0xFFFFFFFF shows as 4294967295 in the unsigned fields but as -1 for Left, and 0x7FFFFFFF as
  // Top is 2147483647.
  inventory.monitors.Add(new Monitor(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF));
  inventory.monitors.Add(new Monitor(800, 600, 0, 0, 0, 0, Monitor::WidthRead | Monitor::HeightRead));
  // Every number column widens to 11, the length of unavailable, which is longer than 4294967295.
  EXPECT_EQ(
      Section("Monitors (3)"),
      "Monitors (3)\n"
      "        Width       Height         Left          Top  Bits per pixel  Refresh (Hz)  Monitor device\n"
      "  -----------  -----------  -----------  -----------  --------------  ------------  --------------\n"
      "  unavailable  unavailable  unavailable  unavailable     unavailable   unavailable  unavailable\n"
      "   4294967295   4294967295           -1   2147483647      4294967295    4294967295  unavailable\n"
      "          800          600  unavailable  unavailable     unavailable   unavailable  unavailable\n");
  const Json expected = Json::parse(R"([
    {"width": null, "height": null, "left": null, "top": null, "bitsPerPixel": null, "refreshHz": null,
     "instanceId": null},
    {"width": 4294967295, "height": 4294967295, "left": -1, "top": 2147483647, "bitsPerPixel": 4294967295,
     "refreshHz": 4294967295, "instanceId": null},
    {"width": 800, "height": 600, "left": null, "top": null, "bitsPerPixel": null, "refreshHz": null,
     "instanceId": null}
  ])");
  // The JSON makes the same split: unread numbers are null, read ones keep their value even at the
  // extremes.
  EXPECT_EQ(Json::parse(JsonReport(inventory))["monitors"], expected);
}

TEST_F(ReportTest, EmptyCollectionsSayNone) {
  // User documents are left as they are, so only the other five sections are checked here.
  inventory.monitors.Clear();
  inventory.monitorInstanceIds.clear();
  inventory.monitorDevices.clear();
  inventory.devices.Devices.clear();
  inventory.applications.clear();
  inventory.recentDocuments.Clear();
  // An empty list still gets its heading with a count of 0 and a single (none) line.
  EXPECT_EQ(Section("Monitors (0)"), "Monitors (0)\n  (none)\n");
  EXPECT_EQ(Section("Monitor devices (0)"), "Monitor devices (0)\n  (none)\n");
  EXPECT_EQ(Section("Connected devices (0)"), "Connected devices (0)\n  (none)\n");
  EXPECT_EQ(Section("Installed applications (0)"), "Installed applications (0)\n  (none)\n");
  EXPECT_EQ(Section("Recent documents (0 types, 0 documents)"),
            "Recent documents (0 types, 0 documents)\n  (none)\n");
  const Json json = Json::parse(JsonReport(inventory));
  // In the JSON the lists become empty arrays and the document counts an empty object.
  EXPECT_EQ(json["monitors"], Json::array());
  EXPECT_EQ(json["monitorDevices"], Json::array());
  EXPECT_EQ(json["devices"], Json::array());
  EXPECT_EQ(json["applications"], Json::array());
  EXPECT_EQ(json["recentDocuments"], Json::object());
}

TEST_F(ReportTest, TextHoldsOnlyTheCollectedSections) {
  // With only Documents collected the whole report equals this one section, so it holds no other
  // heading and ends in a single newline, since Section stops at the first blank line.
  inventory.collected = SectionSet::None();
  inventory.collected.Add(Section::Documents);
  EXPECT_EQ(TextReport(inventory), Section("User documents (3 types, 5 documents)"));
}

// Names as installers may write them: the text report shows them cut and escaped, one row each;
// the JSON keeps them whole and exact.
TEST_F(ReportTest, HostileNamesCutInTheTextExactInTheJson) {
  // A name of 512000 characters and one holding CR LF, an escape sequence and a bell test how the
  // text report cuts and escapes names.
  const std::wstring huge(512000, L'h');
  const std::wstring control = L"Evil\r\nFake row\x1B[2J\a";
  InstalledApplication hostile = App(control);
  hostile.installLocation = L"C:\\Evil\tPath\r\n";
  // The first scope is left default and gets the huge name below; the second is a user scope whose
  // user name holds a newline.
  inventory.applications = {ApplicationScope{},
                            UserScope(L"S-1-5-21-1-2-3-1001", L"PC\\Fake\nrow", {hostile})};
  inventory.applications[0].applications = {App(huge)};
  const std::string text = TextReport(inventory);
  // Cutting the huge name keeps the report under 20000 bytes, though the name alone is 512000.
  EXPECT_LT(text.size(), 20000u);
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
  EXPECT_EQ(text.find('\a'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // Control characters are written as escapes, CR and LF as \r and \n, the escape byte as \x1B and
  // the bell as \x07, so a name cannot start a row of its own.
  EXPECT_NE(text.find("\n  Evil\\r\\nFake row\\x1B[2J\\x07  "), std::string::npos) << text;
  EXPECT_NE(text.find("  user PC\\Fake\\nrow\n"), std::string::npos) << text;
  // A cut cell holds MaxCellWidth - 1 characters of the name, then CutMark, then the two-space
  // gap.
  EXPECT_NE(text.find("\n  " + std::string(TextTable::MaxCellWidth - 1, 'h') + TextTable::CutMark + "  "),
            std::string::npos);

  const Json json = Json::parse(JsonReport(inventory));
  std::vector<std::string> names;
  for (const Json& application : json["applications"])
    names.push_back(application["name"]);
  // The JSON keeps both names byte for byte, the huge one first as its scope comes first.
  EXPECT_EQ(names, (std::vector<std::string>{std::string(512000, 'h'), "Evil\r\nFake row\x1B[2J\a"}));
  // The tab and CR LF of the location and the newline of the user name stay raw in the JSON.
  EXPECT_EQ(json["applications"][1]["installLocation"], "C:\\Evil\tPath\r\n");
  EXPECT_EQ(json["applications"][1]["userName"], "PC\\Fake\nrow");
}
