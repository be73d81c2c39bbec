// The OCS document of hand-made inventories: every section as the server reads it, facts that were
// not collected or not read left out, the numbers the server pastes into its SQL, the one USB
// device and battery it holds, and hostile texts made safe for its strict parser.
#include "SampleInventory.h"

#include "host/program/FleetWriters.h"
#include "host/reports/OcsReport.h"
#include "host/reports/XmlWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace HostTests;

namespace {

// These are the UTF-8 bytes of U+FFFD. It is written in place of each unpaired surrogate, each
// character beyond the basic plane and each invalid UTF-8 sequence.
const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD

// Only &, < and > are escaped, because quotes are harmless in element text. An existing entity is
// escaped again, giving &amp;amp;. CR becomes &#13; so that a parser's line-end handling does not
// turn it into LF, while tab and LF stay raw. NUL and the other C0 controls are dropped, but DEL
// 0x7F is kept. U+FFFE and U+FFFF are dropped, while U+FFFD itself passes through.
TEST(XmlText, EscapesWhatMarksUpAndLeavesOutWhatXmlCannotCarry) {
  const struct {
    std::wstring text;
    std::string xml;
  } cases[] = {
      {L"Plain text, \"quoted\" 'too'", "Plain text, \"quoted\" 'too'"},
      {L"Tools & Co <Beta> -> 1", "Tools &amp; Co &lt;Beta&gt; -&gt; 1"},
      {L"&amp;", "&amp;amp;"},
      {L"tab\tline\nreturn\r", "tab\tline\nreturn&#13;"},
      {std::wstring(L"nul") + L'\0' + L"bell\a esc\x1B[2J us\x1F del\x7F", "nulbell esc[2J us del\x7F"},
      {L"\xFFFE"
       L"non\xFFFF"
       L"characters",
       "noncharacters"},
      {L"caf\x00E9 \x20AC \xFFFD", "caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD"},
      {L"smile \xD83D\xDE00!", "smile " + Replacement + "!"}, // beyond the plane: one U+FFFD
      {L"high \xD83D", "high " + Replacement},                // unpaired at the end
      {L"low \xDE00 high \xD83D x", "low " + Replacement + " high " + Replacement + " x"},
      {L"swapped \xDE00\xD83D", "swapped " + Replacement + Replacement},
      {L"\x01\x02\x03", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlText(c.text), c.xml);
  }
}

// Narrow texts are decoded as UTF-8. The two-byte character is kept, the four-byte emoji becomes
// one U+FFFD, the invalid 0xFF byte becomes another, and the 0x01 control is dropped.
TEST(XmlText, UTF8TextsAreReadAsUTF8) {
  EXPECT_EQ(XmlText(std::string("Ma\xC3\xAFs & <x>")), "Ma\xC3\xAFs &amp; &lt;x&gt;");
  EXPECT_EQ(XmlText(std::string("emoji \xF0\x9F\x98\x80")), "emoji " + Replacement);
  EXPECT_EQ(XmlText(std::string("bad \xFF byte\x01")), "bad " + Replacement + " byte");
}

// The limit counts characters of what is written: an entity and a pair beyond the plane are one
// each, and left-out characters none.
TEST(XmlText, AtMostTheCharactersAsked) {
  // With a limit of 3, 'a', '&amp;' and 'b' count one each, so '<' and 'c' are cut.
  EXPECT_EQ(XmlText(L"a&b<c", 3), "a&amp;b");
  // The two controls count nothing, so the limit of 2 keeps "xy".
  EXPECT_EQ(XmlText(L"\x01\x02xyz", 2), "xy");
  // The surrogate pair counts as one U+FFFD, so 'z' falls past the limit.
  EXPECT_EQ(XmlText(L"a\xD83D\xDE00z", 2), "a" + Replacement);
  EXPECT_EQ(XmlText(std::wstring(300, L'L'), 255), std::string(255, 'L'));
  EXPECT_EQ(XmlText(L"short", 255), "short");
  EXPECT_EQ(XmlText(L"any", 0), "");
}

// A megabyte of registry text full of what a parser refuses comes out whole and safe.
TEST(XmlText, AMegabyteOfHostileText) {
  // Each 8-unit piece loses its control character and U+FFFE, and its lone high surrogate becomes
  // U+FFFD. After 131072 pieces, exactly 1048576 units, the loop stops.
  const std::wstring piece = L"a&<\x01\xD800\xFFFE>\r";
  const std::string written = "a&amp;&lt;" + Replacement + "&gt;&#13;";
  std::wstring text;
  std::string expected;
  while (text.size() < 1024 * 1024) {
    text += piece;
    expected += written;
  }
  EXPECT_EQ(XmlText(text), expected);
}

// Texts that are empty, that hold only control characters or that are absent write no element. A
// container whose children all vanish vanishes too, so B and D leave no trace. A number 0 is still
// written.
TEST(XmlWriter, EmptyTextsAndContainersAreLeftOut) {
  XmlWriter xml;
  xml.Open("A");
  xml.Text("EMPTY", std::wstring());
  xml.Text("CONTROL", std::wstring(L"\x01\x02"));
  xml.Text("NONE", std::optional<std::string>());
  xml.Open("B");
  xml.Open("C");
  xml.Close("C");
  xml.Close("B");
  xml.Text("T", std::optional<std::wstring>(L"x & y"));
  xml.Number("N", 0);
  xml.Close("A");
  xml.Open("D");
  xml.Close("D");
  EXPECT_EQ(xml.Document(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                            "<A>\n"
                            "<T>x &amp; y</T>\n"
                            "<N>0</N>\n"
                            "</A>\n");
}

// Close throws std::logic_error unless it names the innermost open element, and also when nothing
// is open.
TEST(XmlWriter, OnlyTheElementOpenLastCloses) {
  XmlWriter xml;
  EXPECT_THROW(xml.Close("A"), std::logic_error);
  xml.Open("A");
  xml.Open("B");
  EXPECT_THROW(xml.Close("A"), std::logic_error);
  EXPECT_NO_THROW(xml.Close("B"));
  EXPECT_NO_THROW(xml.Close("A"));
}

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
const std::string DeviceId = "pc-042-2024-05-06-07-08-09";

// Every section collected: the reports' samples, with devices of every kind the document sorts.
class OcsReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    inventory.collected = SectionSet::All();
    inventory.identity = SampleIdentity();
    inventory.machine.reset(SampleMachine());
    inventory.osName = L"Windows 10 Pro 22H2 (build 19045.3803), 64-bit";
    inventory.osProduct.emplace();
    inventory.osProduct->majorVersion = 10;
    inventory.osProduct->buildNumber = 19045;
    inventory.osProduct->processorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    inventory.firmware = SampleFirmware();
    inventory.monitors.Add(new Monitor(1920, 1080, 0, 0, 32, 60));
    inventory.monitorDevices = SampleMonitorDevices();
    // The inventory is given the raw pointers from the fixture's vector of devices.
    for (const auto& device : devices)
      inventory.devices.Add(device.get());
    inventory.applications = SampleApplications();
    inventory.network = SampleAdapters();
    inventory.storage = SampleDrives();
  }

  // The report is built with the fixed device id, which the document copies into DEVICEID.
  std::string Report() const { return OcsReport(inventory, DeviceId); }
  // The search restarts one character past each match, so overlapping matches are counted too.
  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }

  // Declared before inventory, so these devices outlive it: members are destroyed in reverse
  // order, the inventory first. Each row is an instance id, a class and a name.
  std::vector<std::unique_ptr<DeviceInfo>> devices = [] {
    // In the expected document, the display goes to VIDEOS, the keyboard and the mouse go to
    // INPUTS (the mouse as Pointing), and the PCI USB host and SATA controllers go to CONTROLLERS.
    // Only the composite USB\VID_ device becomes a USB device. The root hub, the USB disk drive,
    // the AC adapter, the composite battery, the second battery and the system device write
    // nothing.
    const wchar_t* const rows[][3] = {
        {L"PCI\\VEN_8086&DEV_5917\\3&11583659&0&10", L"Display", L"Intel(R) UHD Graphics 620"},
        {L"ACPI\\PNP0303\\4&1D401FB5&0", L"Keyboard", L"Standard PS/2 Keyboard"},
        {L"HID\\VID_046D&PID_C52B&MI_01\\7&2B0E5C3&0&0000", L"Mouse", L"HID-compliant mouse"},
        {L"PCI\\VEN_8086&DEV_9D2F\\3&11583659&0&A0", L"USB", L"USB 3.0 eXtensible Host Controller"},
        {L"USB\\ROOT_HUB30\\4&2A3E6E5F&0&0", L"USB", L"USB Root Hub (USB 3.0)"},
        {L"USB\\VID_046D&PID_C52B\\5&1A2B3C4D&0&1", L"USB", L"USB Composite Device"},
        {L"USB\\VID_0781&PID_5581\\4C530001", L"DiskDrive", L"SanDisk Ultra USB Device"},
        {L"PCI\\VEN_8086&DEV_9D03\\3&11583659&0&B8", L"hdc", L"Standard SATA AHCI Controller"},
        {L"ACPI\\ACPI0003\\1", L"Battery", L"Microsoft AC Adapter"},
        {L"COMPOSITEBATTERY\\COMPOSITEBATTERY\\1", L"Battery", L"Microsoft Composite Battery"},
        {L"ACPI\\PNP0C0A\\1", L"Battery", L"Microsoft ACPI-Compliant Control Method Battery"},
        {L"ACPI\\PNP0C0A\\2", L"Battery", L"Second Battery"},
        {L"ROOT\\SYSTEM\\0001", L"System", L"Plug and Play Software Device Enumerator"},
    };
    std::vector<std::unique_ptr<DeviceInfo>> made;
    for (const auto& row : rows)
      made.push_back(std::make_unique<DeviceInfo>(row[0], row[1], row[2]));
    return made;
  }();
  Inventory inventory;
};

} // namespace

TEST_F(OcsReportTest, EverySectionAsTheServerReadsIt) {
  // The RESOLUTION of VIDEOS comes from the one 1920 x 1080 monitor added in SetUp. The second
  // Alpha application still writes FILESIZE 0, because a zero that was read is not left out.
  EXPECT_EQ(Report(), Declaration + "<REQUEST>\n"
                                    "<DEVICEID>pc-042-2024-05-06-07-08-09</DEVICEID>\n"
                                    "<QUERY>INVENTORY</QUERY>\n"
                                    "<CONTENT>\n"
                                    "<HARDWARE>\n"
                                    "<NAME>PC-042</NAME>\n"
                                    "<WORKGROUP>CORP</WORKGROUP>\n"
                                    "<USERDOMAIN>CORP</USERDOMAIN>\n"
                                    "<USERID>alice</USERID>\n"
                                    "<OSNAME>Windows 10 Pro 22H2 (build 19045.3803), 64-bit</OSNAME>\n"
                                    "<OSVERSION>10.0.19045</OSVERSION>\n"
                                    "<ARCH>x64</ARCH>\n"
                                    "<PROCESSORT>Intel(R) Core(TM) i7-8650U</PROCESSORT>\n"
                                    "<PROCESSORS>2112</PROCESSORS>\n"
                                    "<PROCESSORN>2</PROCESSORN>\n"
                                    "<MEMORY>16384</MEMORY>\n"
                                    "<IPADDR>192.0.2.2</IPADDR>\n"
                                    "<DEFAULTGATEWAY>192.0.2.1</DEFAULTGATEWAY>\n"
                                    "<UUID>4C4C4544-0035-3010-8048-B4C04F564E32</UUID>\n"
                                    "<CHECKSUM>4194303</CHECKSUM>\n"
                                    "</HARDWARE>\n"
                                    "<BIOS>\n"
                                    "<SMANUFACTURER>HP</SMANUFACTURER>\n"
                                    "<SMODEL>HP EliteBook 840 G5</SMODEL>\n"
                                    "<SSN>5CG1234XYZ</SSN>\n"
                                    "<TYPE>Notebook</TYPE>\n"
                                    "<BMANUFACTURER>American Megatrends Inc.</BMANUFACTURER>\n"
                                    "<BVERSION>F.12</BVERSION>\n"
                                    "<BDATE>04/01/2014</BDATE>\n"
                                    "<MMANUFACTURER>HP</MMANUFACTURER>\n"
                                    "</BIOS>\n"
                                    "<CPUS>\n"
                                    "<MANUFACTURER>GenuineIntel</MANUFACTURER>\n"
                                    "<TYPE>Intel(R) Core(TM) i7-8650U</TYPE>\n"
                                    "<SPEED>2112</SPEED>\n"
                                    "<CPUARCH>x64</CPUARCH>\n"
                                    "</CPUS>\n"
                                    "<CPUS>\n"
                                    "<TYPE>\xC3\x9Cn\xC3\xAF"
                                    "c\xC3\xB8"
                                    "d\xC3\xA9 \xE2\x9C\x93 CPU</TYPE>\n"
                                    "<CPUARCH>x64</CPUARCH>\n"
                                    "</CPUS>\n"
                                    "<MEMORIES>\n"
                                    "<CAPTION>Total physical memory</CAPTION>\n"
                                    "<CAPACITY>16384</CAPACITY>\n"
                                    "</MEMORIES>\n"
                                    "<MONITORS>\n"
                                    "<MANUFACTURER>DEL</MANUFACTURER>\n"
                                    "<CAPTION>DELL P2414H</CAPTION>\n"
                                    "<DESCRIPTION>Dell P2414H (DisplayPort)</DESCRIPTION>\n"
                                    "<SERIAL>7MT0186N1CXL</SERIAL>\n"
                                    "</MONITORS>\n"
                                    "<MONITORS>\n"
                                    "<MANUFACTURER>AUO</MANUFACTURER>\n"
                                    "<CAPTION>B140 \xEF\xBF\xBD</CAPTION>\n"
                                    "<DESCRIPTION>Generic PnP Monitor</DESCRIPTION>\n"
                                    "<SERIAL>119459</SERIAL>\n"
                                    "</MONITORS>\n"
                                    "<MONITORS>\n"
                                    "<CAPTION>Generic Non-PnP\tMonitor</CAPTION>\n"
                                    "<DESCRIPTION>Generic Non-PnP\tMonitor</DESCRIPTION>\n"
                                    "</MONITORS>\n"
                                    "<VIDEOS>\n"
                                    "<NAME>Intel(R) UHD Graphics 620</NAME>\n"
                                    "<RESOLUTION>1920 x 1080</RESOLUTION>\n"
                                    "</VIDEOS>\n"
                                    "<INPUTS>\n"
                                    "<TYPE>Keyboard</TYPE>\n"
                                    "<CAPTION>Standard PS/2 Keyboard</CAPTION>\n"
                                    "</INPUTS>\n"
                                    "<INPUTS>\n"
                                    "<TYPE>Pointing</TYPE>\n"
                                    "<CAPTION>HID-compliant mouse</CAPTION>\n"
                                    "</INPUTS>\n"
                                    "<CONTROLLERS>\n"
                                    "<NAME>Standard SATA AHCI Controller</NAME>\n"
                                    "<TYPE>IDE</TYPE>\n"
                                    "</CONTROLLERS>\n"
                                    "<CONTROLLERS>\n"
                                    "<NAME>USB 3.0 eXtensible Host Controller</NAME>\n"
                                    "<TYPE>USB</TYPE>\n"
                                    "</CONTROLLERS>\n"
                                    "<USBDEVICES>\n"
                                    "<DESCRIPTION>USB Composite Device</DESCRIPTION>\n"
                                    "<INTERFACE>USB</INTERFACE>\n"
                                    "</USBDEVICES>\n"
                                    "<BATTERIES>\n"
                                    "<NAME>Microsoft ACPI-Compliant Control Method Battery</NAME>\n"
                                    "</BATTERIES>\n"
                                    "<SOFTWARES>\n"
                                    "<NAME>zeta tool</NAME>\n"
                                    "<PUBLISHER>Zeta Inc</PUBLISHER>\n"
                                    "<VERSION>2.0</VERSION>\n"
                                    "<FOLDER>C:\\Program Files\\Zeta\\</FOLDER>\n"
                                    "<INSTALLDATE>2023/05/01</INSTALLDATE>\n"
                                    "<FILESIZE>1263616</FILESIZE>\n"
                                    "<BITSWIDTH>64</BITSWIDTH>\n"
                                    "</SOFTWARES>\n"
                                    "<SOFTWARES>\n"
                                    "<NAME>Alpha</NAME>\n"
                                    "<BITSWIDTH>32</BITSWIDTH>\n"
                                    "</SOFTWARES>\n"
                                    "<SOFTWARES>\n"
                                    "<NAME>beta \xE2\x9C\x93</NAME>\n"
                                    "<PUBLISHER>B\xC3\xB6hm GmbH</PUBLISHER>\n"
                                    "<VERSION>1.0</VERSION>\n"
                                    "<INSTALLDATE>2013/01/15</INSTALLDATE>\n"
                                    "</SOFTWARES>\n"
                                    "<SOFTWARES>\n"
                                    "<NAME>Alpha</NAME>\n"
                                    "<FILESIZE>0</FILESIZE>\n"
                                    "</SOFTWARES>\n"
                                    "<NETWORKS>\n"
                                    "<DESCRIPTION>Intel(R) Ethernet Connection I219-V</DESCRIPTION>\n"
                                    "<TYPE>Ethernet</TYPE>\n"
                                    "<MACADDR>02:FC:00:00:00:01</MACADDR>\n"
                                    "<STATUS>Up</STATUS>\n"
                                    "<IPADDRESS>192.0.2.2</IPADDRESS>\n"
                                    "<IPMASK>255.255.255.0</IPMASK>\n"
                                    "<IPSUBNET>192.0.2.0</IPSUBNET>\n"
                                    "<IPGATEWAY>192.0.2.1</IPGATEWAY>\n"
                                    "</NETWORKS>\n"
                                    "<NETWORKS>\n"
                                    "<DESCRIPTION>Intel(R) Ethernet Connection I219-V</DESCRIPTION>\n"
                                    "<TYPE>Ethernet</TYPE>\n"
                                    "<MACADDR>02:FC:00:00:00:01</MACADDR>\n"
                                    "<STATUS>Up</STATUS>\n"
                                    "<IPADDRESS>198.51.100.7</IPADDRESS>\n"
                                    "<IPMASK>255.255.255.255</IPMASK>\n"
                                    "<IPSUBNET>198.51.100.7</IPSUBNET>\n"
                                    "<IPGATEWAY>192.0.2.1</IPGATEWAY>\n"
                                    "</NETWORKS>\n"
                                    "<NETWORKS>\n"
                                    "<DESCRIPTION>Teredo Tunneling Pseudo-Interface</DESCRIPTION>\n"
                                    "<TYPE>tunnel</TYPE>\n"
                                    "<STATUS>Down</STATUS>\n"
                                    "</NETWORKS>\n"
                                    "<DRIVES>\n"
                                    "<LETTER>C:</LETTER>\n"
                                    "<TYPE>Hard Drive</TYPE>\n"
                                    "<FILESYSTEM>NTFS</FILESYSTEM>\n"
                                    "<VOLUMN>System</VOLUMN>\n"
                                    "<TOTAL>476940</TOTAL>\n"
                                    "<FREE>117737</FREE>\n"
                                    "</DRIVES>\n"
                                    "<DRIVES>\n"
                                    "<LETTER>D:</LETTER>\n"
                                    "<TYPE>CD-Rom Drive</TYPE>\n"
                                    "</DRIVES>\n"
                                    "<DRIVES>\n"
                                    "<LETTER>Z:</LETTER>\n"
                                    "<TYPE>Network Drive</TYPE>\n"
                                    "<FILESYSTEM>NTFS</FILESYSTEM>\n"
                                    "</DRIVES>\n"
                                    "</CONTENT>\n"
                                    "</REQUEST>\n");
  // The writer shipped for the Ocs format produces exactly this document.
  EXPECT_EQ(ShippedFleetWriter(FleetFormat::Ocs)(inventory, DeviceId), Report());
}

// Nothing collected: the request and the checksum the server requires, nothing else.
TEST_F(OcsReportTest, OnlyWhatWasCollected) {
  // With nothing collected, the HARDWARE element still holds the checksum, so the document is
  // never left without it.
  inventory.collected = SectionSet::None();
  EXPECT_EQ(Report(), Declaration + "<REQUEST>\n<DEVICEID>pc-042-2024-05-06-07-08-09</DEVICEID>\n"
                                    "<QUERY>INVENTORY</QUERY>\n<CONTENT>\n<HARDWARE>\n"
                                    "<CHECKSUM>4194303</CHECKSUM>\n</HARDWARE>\n</CONTENT>\n</REQUEST>\n");
  // The devices alone: the devices' sections, and no resolution without the monitors.
  inventory.collected.Add(Section::Devices);
  // The display device still gives a VIDEOS element but no RESOLUTION, because the monitors it
  // would come from were not collected.
  const std::string devicesOnly = Report();
  EXPECT_NE(devicesOnly.find("<VIDEOS>\n<NAME>Intel(R) UHD Graphics 620</NAME>\n</VIDEOS>\n"),
            std::string::npos)
      << devicesOnly;
  for (const char* absent : {"<NAME>PC-042", "<BIOS>", "<CPUS>", "<MONITORS>", "<SOFTWARES>", "<NETWORKS>",
                             "<DRIVES>", "<IPADDR>", "<UUID>", "<OSNAME>"})
    EXPECT_EQ(devicesOnly.find(absent), std::string::npos) << absent;
}

// The numbers the server pastes into its SQL are plain integers or absent, and so are the others
// of its int columns; facts that could not be read have no element.
TEST_F(OcsReportTest, NumbersThatCouldNotBeReadAreLeftOut) {
  // A processor whose frequency could not be read drops SPEED from CPUS and PROCESSORS from
  // HARDWARE, and an unread processor count drops PROCESSORN.
  auto* processors = new CpuRegistryInfoCollection;
  auto* processor = new _CpuRegistryInfo;
  processor->Frequency = UnavailableNumber;
  processors->Add(processor);
  auto* system = new _CpuSystemInfo{};
  system->NumberOfProcessors = UnavailableNumber;
  // 2^31 MB and more: beyond the server's int column.
  inventory.machine.reset(new MachineInfo(new CpuInfo(processors, system), new MemoryInfo(1ULL << 51),
                                          nullptr, nullptr, nullptr));
  inventory.osName.clear();
  inventory.osProduct.reset();
  // The total is 0x7FFFFFFF MiB plus 1 MiB, which is 2^31 MiB, one past the largest int, so TOTAL
  // is left out. The free space of 0 fits and is written.
  inventory.storage[0].space = DriveSpace{0x7FFFFFFFULL * 1024 * 1024 + 1024 * 1024, 0};
  const std::string report = Report();
  // The CPUARCH element disappears with osProduct as well, so the processor architecture is taken
  // from the system's product facts, not from the processor.
  for (const char* absent : {"<PROCESSORT>", "<PROCESSORS>", "<PROCESSORN>", "<MEMORY>", "<SPEED>",
                             "<MEMORIES>", "<TOTAL>", "<OSNAME>", "<OSVERSION>", "<ARCH>", "<CPUARCH>"})
    EXPECT_EQ(report.find(absent), std::string::npos) << absent << "\n" << report;
  EXPECT_NE(report.find("<FREE>0</FREE>"), std::string::npos);
  // No machine at all: no processor or memory element.
  inventory.machine.reset();
  const std::string none = Report();
  EXPECT_EQ(none.find("<CPUS>"), std::string::npos);
}

// The server holds one row of each per computer: the first that fits, and none when none fits.
TEST_F(OcsReportTest, OneUsbDeviceAndOneBatteryAtMost) {
  const std::string report = Report();
  EXPECT_EQ(Count(report, "<USBDEVICES>"), 1u);
  EXPECT_EQ(Count(report, "<BATTERIES>"), 1u);
  // The devices are added back, leaving out each PNP0C0A battery and each device whose id starts
  // with USB\VID_. This also drops the USB disk drive, whose id has that prefix.
  inventory.devices.Devices.clear();
  for (const auto& device : devices) {
    const std::wstring& id = device->InstanceId().Str();
    const bool battery = id.find(L"PNP0C0A") != std::wstring::npos;
    const bool usbDevice = id.rfind(L"USB\\VID_", 0) == 0;
    if (!battery && !usbDevice)
      inventory.devices.Add(device.get());
  }
  const std::string without = Report();
  EXPECT_EQ(without.find("<USBDEVICES>"), std::string::npos) << without;
  EXPECT_EQ(without.find("<BATTERIES>"), std::string::npos) << without; // the AC adapter is no battery
  EXPECT_NE(without.find("<NAME>USB 3.0 eXtensible Host Controller</NAME>"), std::string::npos);
}

// Hostile texts from the registry, the firmware and the system are written safely; an
// application's name, publisher and version are cut to the server's 255 characters (a longer one
// would make the server drop the application), other texts are whole.
TEST_F(OcsReportTest, HostileTexts) {
  // Kept or escaped are "A&B <c> " (8 characters), "[2J" (3), CR as &#13; (1), LF (1), a U+FFFD
  // for the lone surrogate (1), a space (1), a U+FFFD for the pair (1) and " end" (4), which makes
  // 20. The controls and U+FFFF count nothing.
  const std::wstring hostile = L"A&B <c> \x01\x1B[2J\r\n\xD800 \xD83D\xDE00\xFFFF end";
  const std::string written = "A&amp;B &lt;c&gt; [2J&#13;\n" + Replacement + " " + Replacement + " end";
  inventory.identity.netBiosName = hostile;
  // A megabyte user name is written whole, because only an application's name, publisher and
  // version are cut.
  inventory.identity.userName = std::wstring(1024 * 1024, L'u');
  // The serial number is a narrow UTF-8 text: 0x01 is dropped, <&> is escaped, and the invalid
  // 0xFF byte becomes U+FFFD.
  inventory.firmware.systemSerialNumber = "SN\x01<&>\xFF";
  // The arguments are the name, the publisher and the version. The name is the hostile part plus
  // 300 'n', and the version is 300 'v', which is cut to 255.
  InstalledApplication application = App(hostile + std::wstring(300, L'n'), hostile, std::wstring(300, L'v'));
  application.installLocation = hostile;
  // The second application's name holds only controls, so it writes nothing, and with no other
  // fact it writes no SOFTWARES element.
  inventory.applications[0].applications = {application, App(L"\x01\x02\x1F")};
  inventory.network[0].description = hostile;
  inventory.storage[0].volume->label = hostile;
  const std::string report = Report();
  EXPECT_NE(report.find("<NAME>" + written + "</NAME>"), std::string::npos);
  EXPECT_NE(report.find("<USERID>" + std::string(1024 * 1024, 'u') + "</USERID>"), std::string::npos);
  EXPECT_NE(report.find("<SSN>SN&lt;&amp;&gt;" + Replacement + "</SSN>"), std::string::npos);
  // The hostile part counts 20 characters (the left-out ones none): 235 of the 300 follow it.
  EXPECT_NE(report.find("<SOFTWARES>\n<NAME>" + written + std::string(235, 'n') + "</NAME>\n<PUBLISHER>" +
                        written + "</PUBLISHER>\n<VERSION>" + std::string(255, 'v') + "</VERSION>\n<FOLDER>" +
                        written +
                        "</FOLDER>\n<BITSWIDTH>32</BITSWIDTH>\n</SOFTWARES>\n<SOFTWARES>\n<NAME>beta"),
            std::string::npos)
      << report.substr(report.find("<SOFTWARES>"), 2000);
  EXPECT_EQ(Count(report, "<SOFTWARES>"), 3u); // the name of nothing but control characters is left out
  EXPECT_NE(report.find("<DESCRIPTION>" + written + "</DESCRIPTION>"), std::string::npos);
  EXPECT_NE(report.find("<VOLUMN>" + written + "</VOLUMN>"), std::string::npos);
  // A raw CR anywhere in the document fails this check, because the only CR that may appear is
  // written as &#13;.
  for (const char forbidden : {'\x01', '\x1B', '\r'})
    EXPECT_EQ(report.find(forbidden), std::string::npos) << static_cast<int>(forbidden);
  EXPECT_EQ(report.find("\xEF\xBF\xBF"), std::string::npos); // U+FFFF
  EXPECT_EQ(report.find("\xF0"), std::string::npos);         // four-byte UTF-8
}
