// The GLPI document of hand-made inventories: where each fact goes and in which unit, what is left
// out, when the document is partial, and hostile texts. The schema check of real documents is
// tests/host/glpi-schema.sh.
#include "SampleInventory.h"

#include "host/inventory/Inventory.h"
#include "host/program/FleetWriters.h"
#include "host/reports/AddressMasks.h"
#include "host/reports/GlpiReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using Json = nlohmann::ordered_json;

namespace {

using HostTests::SampleAdapters;
using HostTests::SampleDrives;
using HostTests::SampleFirmware;
using HostTests::SampleIdentity;
using HostTests::SampleMachine;

// Version 10.0 build 19045 comes out as kernel_version "10.0.19045", and architecture 9 as
// "x86_64". The displayVersion is preferred to the releaseId for the system's version.
OSProductFacts SampleOS() {
  OSProductFacts os;
  os.majorVersion = 10;
  os.minorVersion = 0;
  os.buildNumber = 19045;
  os.processorArchitecture = 9;
  os.displayVersion = L"22H2";
  os.releaseId = L"2009";
  return os;
}

// Only name, publisher, version and view are set; the other fields stay default, and the report
// leaves those out, as the "Old Tool" entry shows.
InstalledApplication App(const std::wstring& name, const std::wstring& publisher, const std::wstring& version,
                         RegistryView view) {
  InstalledApplication application;
  application.name = name;
  application.publisher = publisher;
  application.version = version;
  application.view = view;
  return application;
}

// A machine scope with two programs and a user scope with one. Only the user scope's SID and name
// come out, as userid and username, and only on that scope's software.
std::vector<ApplicationScope> SampleApplications() {
  ApplicationScope machine;
  InstalledApplication office = App(L"Office", L"Microsoft", L"16.0", RegistryView::Bits64);
  office.installDate = "2023-04-05";
  office.installLocation = L"C:\\Program Files\\Office";
  office.estimatedSizeBytes = 2048000;
  machine.applications = {office, App(L"Old Tool", L"", L"", RegistryView::Bits32)};
  ApplicationScope user;
  user.kind = ApplicationScope::User;
  user.userSid = L"S-1-5-21-1-2-3-1001";
  user.userName = L"CORP\\alice";
  user.applications = {App(L"Notepad++", L"Notepad++ Team", L"8.6.2", RegistryView::Bits64)};
  return {machine, user};
}

class GlpiReportTest : public ::testing::Test {
protected:
  // SetUp marks every section collected, so with no errors the document is not partial; each test
  // then changes only the facts it is about.
  void SetUp() override {
    for (Section section : AllSections)
      inventory.collected.Add(section);
    inventory.machine.reset(SampleMachine());
    inventory.osProduct = SampleOS();
    inventory.osName = L"Windows 10 Pro 22H2 (build 19045.3803), 64-bit";
    inventory.identity = SampleIdentity();
    inventory.firmware = SampleFirmware();
    inventory.network = SampleAdapters();
    inventory.network[0].gateways = {L"fe80::1", L"192.0.2.1"}; // an IPv4 gateway after an IPv6 one
    inventory.network[1].description.clear();                   // the adapter's name stands in
    inventory.storage = SampleDrives();
    inventory.applications = SampleApplications();
    // 1920x1200 gives the videos entry "resolution"; the output with all zeros gives no entry at
    // all.
    inventory.monitors.Add(new Monitor(1920, 1200, 0, 0, 32, 60));
    inventory.monitors.Add(new Monitor(0, 0, 0, 0, 0, 0, 0)); // an output without readings
    // The Dell device's EDID supplies caption, manufacturer and serial. The generic device has no
    // EDID, so only its description comes out, as the caption.
    MonitorDeviceFacts dell;
    dell.instanceId = L"DISPLAY\\DEL4093\\5&2B0E5C3&0&UID4352";
    dell.description = L"Dell U2415 (DisplayPort)";
    dell.edidState = EdidState::Valid;
    dell.edid = HostTests::SoundEdid("DEL", 0x4093, 0, "7MT0167B0XAL", "DELL U2415");
    MonitorDeviceFacts generic;
    generic.instanceId = L"DISPLAY\\DEFAULT_MONITOR\\0000&0000";
    generic.description = L"Generic Non-PnP Monitor";
    inventory.monitorDevices = {dell, generic};
    // The collection holds the addresses of the fixture's own array. devices is declared before
    // inventory, so it outlives it.
    for (DeviceInfo& device : devices)
      inventory.devices.Add(&device);
    // The .docx count of 3 appears as {".docx": 3}; userDocuments, never filled, still appears as
    // an empty object.
    inventory.recentDocuments.Add(new DocumentTypeInfo(L".docx"));
    inventory.recentDocuments[L".docx"]->Add(3);
  }

  // Each call builds and parses the report afresh, so a test can change inventory between calls;
  // the deviceid is fixed.
  Json Document() const { return Json::parse(GlpiReport(inventory, "pc-042-2024-05-06-07-08-09")); }
  Json Content() const { return Document()["content"]; }

  // Each class lands in its own list. Keyboard goes to inputs as "Keyboard" and Mouse as
  // "Pointing". USB with a USB instance id goes to usbdevices and with a PCI one to controllers,
  // with VID_046D&PID_C52B giving lower-case "046d" and "c52b". Display goes to videos and MEDIA
  // to sounds. Battery, which maps to none of these, goes under dataprovider's devices.
  DeviceInfo devices[7] = {
      {L"HID\\VID_046D&PID_C52B&MI_00\\7&1A2B", L"Keyboard", L"HID Keyboard Device"},
      {L"HID\\VID_046D&PID_C52B&MI_01\\7&3C4D", L"Mouse", L"HID-compliant mouse"},
      {L"USB\\VID_046D&PID_C52B\\5&1F0E", L"USB", L"USB Composite Device"},
      {L"PCI\\VEN_8086&DEV_9D2F&SUBSYS_83B3103C\\3&11583659&0&A0", L"USB", L"USB xHCI Controller"},
      {L"PCI\\VEN_8086&DEV_5917\\3&11583659&0&10", L"Display", L"Intel(R) UHD Graphics 620"},
      {L"HDAUDIO\\FUNC_01&VEN_10EC\\4&2B", L"MEDIA", L"Realtek Audio"},
      {L"ACPI\\PNP0C0A\\1", L"Battery", L"Microsoft ACPI-Compliant Control Method Battery"},
  };
  Inventory inventory;
};

} // namespace

// Every section collected: each fact in its field, in the field's unit, and nothing made up.
TEST_F(GlpiReportTest, EveryFactInItsField) {
  // The expected document is parsed as ordered_json, so the key order of every object is checked
  // as well as the values.
  const Json expected = Json::parse(R"json({
    "deviceid": "pc-042-2024-05-06-07-08-09", "itemtype": "Computer", "action": "inventory",
    "partial": false,
    "content": {
      "versionclient": "DataProvider-Inventory_v)json" INVENTORY_VERSION R"json(",
      "hardware": {"name": "PC-042", "workgroup": "CORP", "uuid": "4C4C4544-0035-3010-8048-B4C04F564E32",
                   "chassis_type": "Notebook", "memory": 16384},
      "bios": {"smanufacturer": "HP", "smodel": "HP EliteBook 840 G5", "ssn": "5CG1234XYZ",
               "bmanufacturer": "American Megatrends Inc.", "bversion": "F.12", "bdate": "2014-04-01",
               "mmanufacturer": "HP"},
      "operatingsystem": {"name": "Windows", "full_name": "Windows 10 Pro 22H2 (build 19045.3803), 64-bit",
                          "version": "22H2", "kernel_version": "10.0.19045", "arch": "x86_64",
                          "install_date": "2010-05-15 05:09:14", "boot_time": "2023-11-14 22:13:20",
                          "dns_domain": "corp.example.com", "fqdn": "pc-042.corp.example.com",
                          "timezone": {"name": "W. Europe Standard Time", "offset": "+0200"}},
      "cpus": [{"name": "Intel(R) Core(TM) i7-8650U", "manufacturer": "Intel",
                "description": "x86 Family 6 Model 142 Stepping 10", "familynumber": "6", "model": "142",
                "stepping": 10, "speed": 2112, "arch": "x86_64"},
               {"name": "\u00dcn\u00efc\u00f8d\u00e9 \u2713 CPU", "arch": "x86_64"}],
      "users": [{"login": "alice", "domain": "CORP"}],
      "monitors": [{"caption": "DELL U2415", "manufacturer": "DEL", "serial": "7MT0167B0XAL"},
                   {"caption": "Generic Non-PnP Monitor"}],
      "videos": [{"resolution": "1920x1200"},
                 {"name": "Intel(R) UHD Graphics 620", "caption": "Intel(R) UHD Graphics 620"}],
      "inputs": [{"name": "HID Keyboard Device", "caption": "HID Keyboard Device", "type": "Keyboard"},
                 {"name": "HID-compliant mouse", "caption": "HID-compliant mouse", "type": "Pointing"}],
      "usbdevices": [{"name": "USB Composite Device", "caption": "USB Composite Device",
                      "vendorid": "046d", "productid": "c52b"}],
      "controllers": [{"name": "USB xHCI Controller", "caption": "USB xHCI Controller", "type": "USB",
                       "vendorid": "8086", "productid": "9d2f"}],
      "sounds": [{"name": "Realtek Audio", "caption": "Realtek Audio"}],
      "networks": [
        {"description": "Intel(R) Ethernet Connection I219-V", "mac": "02:FC:00:00:00:01", "status": "up",
         "type": "ethernet", "ipaddress": "192.0.2.2", "ipmask": "255.255.255.0", "ipsubnet": "192.0.2.0",
         "ipgateway": "192.0.2.1"},
        {"description": "Intel(R) Ethernet Connection I219-V", "mac": "02:FC:00:00:00:01", "status": "up",
         "type": "ethernet", "ipaddress": "198.51.100.7", "ipmask": "255.255.255.255",
         "ipsubnet": "198.51.100.7", "ipgateway": "192.0.2.1"},
        {"description": "Intel(R) Ethernet Connection I219-V", "mac": "02:FC:00:00:00:01", "status": "up",
         "type": "ethernet", "ipaddress6": "fe80::fc:ff:fe00:1", "ipmask6": "ffff:ffff:ffff:ffff::"},
        {"description": "Teredo", "status": "down", "virtualdev": true}
      ],
      "drives": [
        {"letter": "C:", "type": "fixed", "filesystem": "NTFS", "label": "System", "serial": "1234-ABCD",
         "total": 476940, "free": 117737},
        {"letter": "D:", "type": "CD-ROM"},
        {"letter": "Z:", "type": "network", "filesystem": "NTFS"}
      ],
      "softwares": [
        {"name": "Office", "version": "16.0", "publisher": "Microsoft", "install_date": "2023-04-05",
         "folder": "C:\\Program Files\\Office", "filesize": 2048000, "arch": "x86_64", "from": "registry"},
        {"name": "Old Tool", "arch": "i586", "from": "registry"},
        {"name": "Notepad++", "version": "8.6.2", "publisher": "Notepad++ Team", "from": "registry",
         "userid": "S-1-5-21-1-2-3-1001", "username": "CORP\\alice"}
      ],
      "dataprovider": {
        "pcType": "Laptop",
        "languages": {"systemDefault": 1033, "systemDefaultUI": 1031, "userDefault": 1036, "userDefaultUI": 1040},
        "devices": [{"instanceId": "ACPI\\PNP0C0A\\1", "class": "Battery",
                     "description": "Microsoft ACPI-Compliant Control Method Battery"}],
        "recentDocuments": {".docx": 3},
        "userDocuments": {}
      }
    }
  })json");
  const Json document = Document();
  EXPECT_EQ(document, expected) << document.dump(2); // ordered: the keys' order counts too
  // The report text ends in a newline.
  EXPECT_EQ(GlpiReport(inventory, "id").back(), '\n');
}

// The program sends this writer's documents for GLPI servers.
TEST_F(GlpiReportTest, TheShippedWriterForGlpi) {
  // ASSERT_TRUE stops the test before an empty writer would be called.
  const FleetWriter writer = ShippedFleetWriter(FleetFormat::Glpi);
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer(inventory, "pc-1"), GlpiReport(inventory, "pc-1"));
}

// A fact that could not be read leaves its field out: no empty text, no 0, no "unknown".
TEST_F(GlpiReportTest, WhatCouldNotBeReadIsLeftOut) {
  inventory.identity = IdentityFacts();
  inventory.identity.dnsDomain = L""; // no domain: neither domain nor fully qualified name
  inventory.identity.dnsHostName = L"pc-042";
  inventory.identity.join = JoinFacts{JoinFacts::Unknown, L""};
  inventory.identity.timeZone = TimeZoneFacts{std::nullopt, 0, 0}; // a zone without a name
  inventory.identity.installDate = 0;                              // never written: 1970
  inventory.firmware = SmbiosFacts();
  inventory.firmware.chassisType = 2; // the firmware's "Unknown"
  inventory.firmware.chassisTypeName = "Unknown";
  inventory.firmware.biosReleaseDate = "13/45/2014"; // no day of the calendar: no ISO date
  // A MachineInfo with every part null leaves out hardware, cpus and users entirely.
  inventory.machine.reset(new MachineInfo(nullptr, nullptr, nullptr, nullptr, nullptr));
  inventory.osProduct = OSProductFacts();
  inventory.osProduct->processorArchitecture = 0xFFFF; // PROCESSOR_ARCHITECTURE_UNKNOWN
  inventory.osName.clear();
  // A monitor device with no facts gives no monitors entry at all.
  inventory.monitorDevices = {MonitorDeviceFacts()};
  inventory.monitors.Clear();
  inventory.devices.Devices.clear();
  NetworkAdapterFacts nameless; // no description and no name: the format requires one
  nameless.type = 6;
  NetworkAdapterFacts odd;
  odd.description = L"Odd";
  odd.type = 144;                           // IEEE 1394: the format has no word for it
  odd.status = 9;                           // nor for this state
  odd.ipv4Addresses = {{L"192.0.2.9", 40}}; // a prefix longer than the address
  inventory.network = {nameless, odd};
  DriveFacts unknown;
  unknown.letter = L'Q';
  unknown.volume = DriveVolume{L"", L"", 0};
  inventory.storage = {unknown};
  inventory.applications = {ApplicationScope()};
  // A program without a name is dropped even though its 32-bit view would give it an arch, so no
  // softwares field remains.
  inventory.applications[0].applications = {App(L"", L"", L"", RegistryView::Bits32)};
  inventory.recentDocuments.Clear();

  // What remains are the fixed OS name, the odd adapter's description and address (no type,
  // status, mask or subnet, since a prefix of 40 has no IPv4 mask), the nameless adapter dropped,
  // the drive's letter alone, and both document objects even when empty.
  const Json expected = Json::parse(R"json({
    "versionclient": "DataProvider-Inventory_v)json" INVENTORY_VERSION R"json(",
    "operatingsystem": {"name": "Windows"},
    "networks": [{"description": "Odd", "ipaddress": "192.0.2.9"}],
    "drives": [{"letter": "Q:"}],
    "dataprovider": {"recentDocuments": {}, "userDocuments": {}}
  })json");
  const Json content = Content();
  EXPECT_EQ(content, expected) << content.dump(2);
}

// Sections that were not collected have no field, and the document says it is partial; sections
// that failed were asked for, and their errors are under our own key.
TEST_F(GlpiReportTest, PartialWhenTheRunLeftSectionsOut) {
  EXPECT_EQ(Document()["partial"], false);

  // With only Storage collected, the content keeps just versionclient and drives, in that order.
  inventory.collected = SectionSet::None();
  inventory.collected.Add(Section::Storage);
  const Json onlyStorage = Document();
  EXPECT_EQ(onlyStorage["partial"], true);
  std::vector<std::string> keys;
  for (const auto& item : onlyStorage["content"].items())
    keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"versionclient", "drives"}));

  // Every other section failed: nothing was left out.
  for (Section section : AllSections)
    if (section != Section::Storage)
      inventory.errors[section] = Failure{"failed: " + std::string(OptionName(section)),
                                          section == Section::Machine, static_cast<long>(0x80070005)};
  // Each section but Storage failed. Only Machine's failure has its flag set, and only its error
  // shows the code, written in hex; the others carry just the message.
  const Json failed = Document();
  EXPECT_EQ(failed["partial"], false);
  const Json errors = failed["content"]["dataprovider"]["errors"];
  // One error per failed section, keyed by the section's option name.
  EXPECT_EQ(errors.size(), 9u);
  EXPECT_EQ(errors["machine"], Json::parse(R"({"message": "failed: machine", "code": "0x80070005"})"));
  EXPECT_EQ(errors["recent"], Json::parse(R"({"message": "failed: recent"})"));

  // One of them neither collected nor failed: partial again.
  inventory.errors.erase(Section::Documents);
  // Documents is now neither collected nor failed, which is enough to make the document partial
  // again.
  EXPECT_EQ(Document()["partial"], true);
}

// The architecture of a program, from the view its entry was read through and its scope.
TEST_F(GlpiReportTest, SoftwareArchitectureFromTheRegistryView) {
  const struct {
    ApplicationScope::Kind scope;
    RegistryView view;
    const char* arch; // null: left out
  } cases[] = {
      {ApplicationScope::Machine, RegistryView::Bits64, "x86_64"}, // the 64-bit view of 64-bit Windows
      {ApplicationScope::Machine, RegistryView::Bits32, "i586"},   // the 32-bit view, on any Windows
      {ApplicationScope::User, RegistryView::Bits32, "i586"},      // a user of 32-bit Windows
      {ApplicationScope::User, RegistryView::Bits64, nullptr},     // a user's key that both kinds share
  };
  // Each case replaces every scope with a single one holding one program, so softwares[0] is that
  // program.
  for (const auto& c : cases) {
    ApplicationScope scope;
    scope.kind = c.scope;
    scope.applications = {App(L"Tool", L"", L"", c.view)};
    inventory.applications = {scope};
    const Json software = Content()["softwares"][0];
    if (c.arch) {
      EXPECT_EQ(software["arch"], c.arch);
    } else {
      EXPECT_FALSE(software.contains("arch")) << software.dump();
    }
  }
}

// The processors' and the system's architecture in the words the format's pattern allows.
TEST_F(GlpiReportTest, ArchitecturesTheFormatNames) {
  const struct {
    unsigned short architecture;
    const char* name; // null: left out
  } cases[] = {{0, "i686"}, {9, "x86_64"}, {12, "aarch64"}, {5, "arm"}, {6, nullptr}, {0xFFFF, nullptr}};
  for (const auto& c : cases) {
    // The one OS value drives both the first processor's arch and the system's arch; 6 and 0xFFFF
    // have no name in the format, so both fields are dropped.
    inventory.osProduct->processorArchitecture = c.architecture;
    const Json content = Content();
    if (c.name) {
      EXPECT_EQ(content["cpus"][0]["arch"], c.name);
      EXPECT_EQ(content["operatingsystem"]["arch"], c.name);
    } else {
      EXPECT_FALSE(content["cpus"][0].contains("arch")) << c.architecture;
      EXPECT_FALSE(content["operatingsystem"].contains("arch")) << c.architecture;
    }
  }
  // Without a feature release the older release id; without either, no version.
  inventory.osProduct->displayVersion.clear();
  // Once the displayVersion is cleared, the releaseId "2009" becomes the version.
  EXPECT_EQ(Content()["operatingsystem"]["version"], "2009");
  inventory.osProduct->releaseId.clear();
  EXPECT_FALSE(Content()["operatingsystem"].contains("version"));
}

// Texts from the machine, its users and its firmware: markup, control characters, unpaired
// surrogates, bytes that are no UTF-8 and a megabyte of text all give a document that parses, and
// every text in it is the one collected (U+FFFD for what UTF-8 cannot hold).
TEST_F(GlpiReportTest, HostileTextsGiveAValidDocument) {
  // Both lone surrogates, 0xD800 and 0xDC00, become U+FFFD, the three bytes EF BF BD in the
  // expected UTF-8; the markup and control characters must come back unchanged once parsed.
  const std::wstring hostile = L"Evil & <b>\"x\"</b>\x01\x1B[2J\r\n\t\x7F \xD800 lone \xDC00 end";
  const std::string utf8 = "Evil & <b>\"x\"</b>\x01\x1B[2J\r\n\t\x7F \xEF\xBF\xBD lone \xEF\xBF\xBD end";
  // A million é's take two UTF-8 bytes each, hence the 2 MiB sizes checked below.
  const std::wstring huge(1024 * 1024, L'\x00E9');
  inventory.applications[0].applications[0].name = hostile;
  inventory.applications[0].applications[1].publisher = huge;
  inventory.identity.netBiosName = hostile;
  inventory.network[0].description = hostile;
  inventory.storage[0].volume->label = huge;
  // 0xFF and 0xFE are each invalid as UTF-8 and each become one U+FFFD; the lone lead byte 0xC3 in
  // the error message becomes one as well.
  inventory.firmware.systemSerialNumber = "bad \xFF\xFE bytes";
  inventory.errors[Section::Documents] = Failure{"message \xC3", false, 0};

  // The deviceid with markup is passed in as it is and must come back unchanged.
  const std::string text = GlpiReport(inventory, "pc-<&>");
  Json document;
  ASSERT_NO_THROW(document = Json::parse(text));
  const Json& content = document["content"];
  EXPECT_EQ(document["deviceid"], "pc-<&>");
  EXPECT_EQ(content["softwares"][0]["name"], utf8);
  EXPECT_EQ(content["softwares"][1]["publisher"].get<std::string>().size(), 2u * 1024 * 1024);
  EXPECT_EQ(content["hardware"]["name"], utf8);
  EXPECT_EQ(content["networks"][0]["description"], utf8);
  EXPECT_EQ(content["drives"][0]["label"].get<std::string>().size(), 2u * 1024 * 1024);
  EXPECT_EQ(content["bios"]["ssn"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
  EXPECT_EQ(content["dataprovider"]["errors"]["documents"]["message"], "message \xEF\xBF\xBD");
  // Control characters are escaped: the document holds none as they are.
  const auto raw = std::find_if(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; });
  // Only the newline may appear raw, since the document ends in one; every other byte below 0x20
  // must appear only as an escape.
  EXPECT_EQ(raw, text.end()) << "a raw control character at " << (raw - text.begin());
}

TEST(AddressMasks, MasksAndSubnets) {
  const struct {
    unsigned int prefix;
    const char* ipv4Mask;   // null: unavailable
    const char* ipv4Subnet; // of 203.0.113.77; null: unavailable
    const char* ipv6Mask;
  } cases[] = {
      {0, "0.0.0.0", "0.0.0.0", "::"},
      {1, "128.0.0.0", "128.0.0.0", "8000::"},
      {8, "255.0.0.0", "203.0.0.0", "ff00::"},
      {20, "255.255.240.0", "203.0.112.0", "ffff:f000::"},
      {25, "255.255.255.128", "203.0.113.0", "ffff:ff80::"},
      {32, "255.255.255.255", "203.0.113.77", "ffff:ffff::"},
      {33, nullptr, nullptr, "ffff:ffff:8000::"},
      {64, nullptr, nullptr, "ffff:ffff:ffff:ffff::"},
      {112, nullptr, nullptr, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:0"},
      {127, nullptr, nullptr, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"},
      {128, nullptr, nullptr, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
      {129, nullptr, nullptr, nullptr},
  };
  // Both sides become strings, with "(unavailable)" for none, so a mismatch prints readable text.
  const auto text = [](const std::optional<std::string>& value) { return value ? *value : "(unavailable)"; };
  const auto expected = [](const char* value) { return value ? std::string(value) : "(unavailable)"; };
  for (const auto& c : cases) {
    EXPECT_EQ(text(Ipv4MaskText(c.prefix)), expected(c.ipv4Mask)) << c.prefix;
    EXPECT_EQ(text(Ipv4SubnetText("203.0.113.77", c.prefix)), expected(c.ipv4Subnet)) << c.prefix;
    EXPECT_EQ(text(Ipv6MaskText(c.prefix)), expected(c.ipv6Mask)) << c.prefix;
  }
  // Too few or too many parts, an octet over 255, a trailing space, an empty part, leading zeros
  // and letters all give no subnet.
  for (const char* bad :
       {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "1..2.3", "0001.2.3.4", "a.b.c.d"})
    EXPECT_FALSE(Ipv4SubnetText(bad, 24)) << bad;
}
