/*
 * Builds the plain-text report: one block per section, in AllSections order. A collected section
 * gets its rendered text, a failed one gets its title and error, and a section that is neither is
 * left out. Each builder fills TextTables, either label/value rows or column tables, and renders
 * them indented under a heading. "unavailable" stands for any fact that could not be read. The
 * blocks are joined with a blank line between them.
 */
#include "host/reports/TextReport.h"

#include "host/inventory/Inventory.h"
#include "host/reports/FactTexts.h"
#include "host/reports/Ordering.h"
#include "host/reports/TextTable.h"
#include "native/core/SystemErrorText.h"
#include "native/facts/DriveText.h"
#include "native/facts/NetworkText.h"
#include "native/text/Utf8.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Align = TextTable::Align;

// The word shown for any fact the provider could not read, used by every section builder below.
const char* const Unavailable = "unavailable";

// A section's heading, as the report writes it (counts follow it for a collected section).
const char* Title(Section section) {
  switch (section) {
  case Section::Identity:
    return "Identity";
  case Section::Machine:
    return "Machine";
  case Section::Firmware:
    return "Firmware";
  case Section::Monitors:
    return "Monitors";
  case Section::Devices:
    return "Connected devices";
  case Section::Network:
    return "Network adapters";
  case Section::Storage:
    return "Drives";
  case Section::Applications:
    return "Installed applications";
  case Section::Recent:
    return "Recent documents";
  case Section::Documents:
    return "User documents";
  }
  // Reached only for a value outside the listed enumerators; the heading is then empty.
  return "";
}

// The width of an error's text: long enough for a path and the system's message.
constexpr size_t ErrorWidth = 1000;

std::string Text(const CString& text) { return ToUtf8(text.Str()); }

std::string Number(unsigned long long value) { return std::to_string(value); }

// UnavailableNumber marks a number that was not read; any other value is shown in decimal, so 3600
// becomes "3600".
std::string Reading(uint32_t value) { return value == UnavailableNumber ? Unavailable : Number(value); }

std::string Hex4(unsigned value) {
  char text[8];
  // Only the low 16 bits are printed, so the text is "0x" plus four hex digits and a terminator:
  // seven characters, within the eight-byte buffer; 0x409 gives "0x0409".
  snprintf(text, sizeof(text), "0x%04X", value & 0xFFFFu);
  return text;
}

std::string Architecture(uint16_t code) {
  switch (code) {
  case PROCESSOR_ARCHITECTURE_INTEL:
    return "x86 (0)";
  case PROCESSOR_ARCHITECTURE_ARM:
    return "ARM (5)";
  case PROCESSOR_ARCHITECTURE_IA64:
    return "Itanium (6)";
  case PROCESSOR_ARCHITECTURE_AMD64:
    return "x64 (9)";
  case 12:
    return "ARM64 (12)";
  case PROCESSOR_ARCHITECTURE_UNKNOWN:
    return "unknown (0xFFFF)";
  default:
    // A code without a name is shown as its decimal number alone, e.g. 7 gives "7".
    return Number(code);
  }
}

// "en-US (0x0409)", or the identifier alone when the system knows no name for it.
std::string Language(uint16_t id) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = L"";
  // The name is used only when the call reports characters written and the name is non-empty;
  // otherwise the hex identifier stands alone.
  if (LCIDToLocaleName(MAKELCID(id, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0 && name[0])
    return ToUtf8(name) + " (" + Hex4(id) + ")";
  return Hex4(id);
}

std::string Memory(unsigned long long bytes) {
  char text[64];
  // Example: 17179869184 bytes gives "16.0 GiB (17179869184 bytes)", the exact count kept beside
  // the rounded figure.
  snprintf(text, sizeof(text), "%.1f GiB (%llu bytes)", static_cast<double>(bytes) / (1024.0 * 1024 * 1024),
           bytes);
  return text;
}

std::string Heading(const std::string& title) { return title + "\n"; }

std::string Counted(const char* title, size_t count) {
  return Heading(std::string(title) + " (" + Number(count) + ")");
}

std::string TableOrNone(const TextTable& table) {
  // An empty table still gives the heading a body, so a count of 0 is followed by "(none)".
  return table.IsEmpty() ? "  (none)\n" : table.Render("  ");
}

// chassis: the firmware's chassis when the firmware was collected too, shown under the PC type
// that the batteries decide, each fact as it was found.
std::string MachineSection(const MachineInfo* machine, const std::wstring& osName,
                           const std::optional<std::string>& chassis) {
  std::string text = Heading(Title(Section::Machine));
  // Without machine info, the section is only its heading and one "unavailable" line; there is no
  // processor table.
  if (!machine)
    return text + "  " + Unavailable + "\n";
  const CpuInfo* cpu = machine->Cpu();
  // The operating system's text is bounded by its 256-character buffer: shown whole.
  TextTable fields({{"", Align::Left}, {"", Align::Left, 256}});
  // Each machine fact is looked up on its own, so a missing PC type, OS or memory makes only that
  // row unavailable.
  fields.AddRow({"PC type", machine->PCType() ? Text(machine->PCType()->Kind()) : Unavailable});
  if (chassis)
    fields.AddRow({"Chassis", *chassis});
  // An empty OS name means it was not read.
  fields.AddRow({"Windows", osName.empty() ? Unavailable : ToUtf8(osName)});
  fields.AddRow({"Operating system", machine->OS() ? Text(machine->OS()->DisplayText()) : Unavailable});
  fields.AddRow(
      {"Memory", machine->Memory() ? Memory(machine->Memory()->TotalPhysicalBytes()) : Unavailable});
  fields.AddRow({"Processors", cpu ? Reading(cpu->System().NumberOfProcessors) : Unavailable});
  fields.AddRow({"Architecture", cpu ? Architecture(cpu->System().ProcessorArchitecture) : Unavailable});
  if (const LanguageInfo* languages = machine->Languages()) {
    fields.AddRow({"System language", Language(languages->SystemDefault())});
    fields.AddRow({"System UI language", Language(languages->SystemDefaultUI())});
    fields.AddRow({"User language", Language(languages->UserDefault())});
    fields.AddRow({"User UI language", Language(languages->UserDefaultUI())});
  } else {
    fields.AddRow({"Languages", Unavailable});
  }
  text += fields.Render("  ");
  // No CPU info means there are no processor records to list.
  if (!cpu)
    return text;

  TextTable processors({{"#", Align::Right},
                        {"Name", Align::Left},
                        {"Identifier", Align::Left},
                        {"Vendor", Align::Left},
                        {"MHz", Align::Right},
                        {"Platform ID", Align::Right}});
  size_t index = 0;
  for (const _CpuRegistryInfo* record : cpu->Processors())
    if (record)
      processors.AddRow({Number(index++), Text(record->ProcessorName), Text(record->Identifier),
                         Text(record->VendorId), Reading(record->Frequency), Reading(record->PlatformId)});
  // A blank line separates the field rows from the processor table.
  return text + "\n" + TableOrNone(processors);
}

// Rows of a label and a value, as the machine section has them.
TextTable Fields() { return TextTable({{"", Align::Left}, {"", Align::Left}}); }

std::string Or(const std::optional<std::string>& text, const char* otherwise = Unavailable) {
  return text ? *text : otherwise;
}

std::string Wide(const std::optional<std::wstring>& text) { return text ? ToUtf8(*text) : Unavailable; }

std::string Bias(long bias) {
  const auto offset = UtcOffsetText(bias);
  // The bias is always shown in minutes; the UTC offset is appended only when UtcOffsetText yields
  // one.
  return std::to_string(bias) + " minutes" + (offset ? " (UTC" + *offset + ")" : "");
}

std::string Membership(const std::optional<Tavrin::Native::JoinFacts>& join) {
  if (!join)
    return Unavailable;
  // Unjoined gets its own wording rather than a kind name followed by an empty name.
  if (join->kind == Tavrin::Native::JoinFacts::Unjoined)
    return "no workgroup or domain";
  const std::string kind = JoinKindName(join->kind);
  // The kind stands alone when the join has no name.
  return join->name.empty() ? kind : kind + " " + ToUtf8(join->name);
}

std::string User(const Tavrin::Native::IdentityFacts& identity) {
  if (!identity.userName)
    return Unavailable;
  const std::string name = ToUtf8(*identity.userName);
  // The domain prefixes the name only when it was read and is non-empty: "CORP" and "jdoe" give
  // "CORP\jdoe".
  return identity.userDomain && !identity.userDomain->empty() ? ToUtf8(*identity.userDomain) + "\\" + name
                                                              : name;
}

std::string Moment(std::optional<long long> secondsSince1970) {
  // PlausibleMoment decides whether the seconds are shown; a missing or rejected moment is
  // unavailable.
  const auto moment = PlausibleMoment(secondsSince1970);
  return moment ? MomentText(*moment) : Unavailable;
}

std::string IdentitySection(const Tavrin::Native::IdentityFacts& identity) {
  TextTable fields = Fields();
  fields.AddRow({"Computer name", Wide(identity.netBiosName)});
  fields.AddRow({"DNS host name", Wide(identity.dnsHostName)});
  fields.AddRow(
      {"DNS domain", identity.dnsDomain && identity.dnsDomain->empty() ? "none" : Wide(identity.dnsDomain)});
  fields.AddRow({"Member of", Membership(identity.join)});
  fields.AddRow({"User", User(identity)});
  fields.AddRow({"Installed", Moment(identity.installDate)});
  fields.AddRow({"Last boot", Moment(identity.bootTime)});
  const auto& zone = identity.timeZone;
  // Without time zone facts, all three zone rows are unavailable.
  fields.AddRow({"Time zone", zone ? Wide(zone->keyName) : Unavailable});
  fields.AddRow({"Time zone bias", zone ? Bias(zone->bias) : Unavailable});
  fields.AddRow({"Current bias", zone ? Bias(zone->currentBias) : Unavailable});
  return Heading(Title(Section::Identity)) + fields.Render("  ");
}

std::string BiosDate(const Tavrin::Native::SmbiosFacts& firmware) {
  // The parsed ISO date is preferred; raw text that did not parse is shown as found, with a note.
  if (firmware.biosReleaseDateIso)
    return *firmware.biosReleaseDateIso;
  if (firmware.biosReleaseDate)
    return *firmware.biosReleaseDate + " (not a date)";
  return Unavailable;
}

std::string FirmwareSection(const Tavrin::Native::SmbiosFacts& firmware) {
  TextTable fields = Fields();
  // Major 3 and minor 4 give "3.4".
  fields.AddRow({"SMBIOS version", firmware.version ? std::to_string(firmware.version->major) + "." +
                                                          std::to_string(firmware.version->minor)
                                                    : Unavailable});
  fields.AddRow({"System maker", Or(firmware.systemManufacturer)});
  fields.AddRow({"System model", Or(firmware.systemProductName)});
  fields.AddRow({"Serial number", Or(firmware.systemSerialNumber)});
  fields.AddRow({"UUID", Or(firmware.systemUuid)});
  fields.AddRow({"BIOS vendor", Or(firmware.biosVendor)});
  fields.AddRow({"BIOS version", Or(firmware.biosVersion)});
  fields.AddRow({"BIOS date", BiosDate(firmware)});
  fields.AddRow({"Board maker", Or(firmware.boardManufacturer)});
  fields.AddRow({"Board model", Or(firmware.boardProduct)});
  fields.AddRow({"Chassis", Or(ChassisText(firmware))});
  return Heading(Title(Section::Firmware)) + fields.Render("  ");
}

// One row per address, the label on the first; "none" when there is none.
void AddressRows(TextTable& fields, const char* label,
                 const std::vector<Tavrin::Native::NetworkAddress>& addresses, bool ipv6) {
  // An adapter without addresses of this family still gets one row, so the label always appears.
  if (addresses.empty())
    fields.AddRow({label, "none"});
  for (size_t i = 0; i < addresses.size(); ++i) {
    const auto prefix = PrefixLength(addresses[i], ipv6);
    const std::string address = ToUtf8(addresses[i].address);
    fields.AddRow({i == 0 ? label : "", prefix ? address + "/" + std::to_string(*prefix)
                                               : address + " (prefix length unavailable)"});
  }
}

std::string NetworkSection(const std::vector<Tavrin::Native::NetworkAdapterFacts>& adapters) {
  std::string text = Counted(Title(Section::Network), adapters.size());
  // With no adapters, the heading's count of 0 is followed by "(none)".
  if (adapters.empty())
    return text + "  (none)\n";
  for (const auto& adapter : adapters) {
    // An adapter with no friendly name is titled by its description, cut to the widest cell the
    // tables allow.
    const std::wstring& name = adapter.friendlyName.empty() ? adapter.description : adapter.friendlyName;
    text += "  " + TextTable::DisplayText(ToUtf8(name), TextTable::MaxCellWidth) + "\n";
    TextTable fields = Fields();
    fields.AddRow({"Description", ToUtf8(adapter.description)});
    fields.AddRow({"Type", ToUtf8(Tavrin::Native::NetworkAdapterTypeName(adapter.type))});
    fields.AddRow({"MAC address", adapter.macAddress.empty() ? "none" : ToUtf8(adapter.macAddress)});
    fields.AddRow({"Status", ToUtf8(Tavrin::Native::NetworkAdapterStatusName(adapter.status))});
    fields.AddRow({"DHCP", adapter.dhcpEnabled ? "on" : "off"});
    AddressRows(fields, "IPv4", adapter.ipv4Addresses, false);
    AddressRows(fields, "IPv6", adapter.ipv6Addresses, true);
    if (adapter.gateways.empty())
      fields.AddRow({"Gateways", "none"});
    for (size_t i = 0; i < adapter.gateways.size(); ++i)
      fields.AddRow({i == 0 ? "Gateways" : "", ToUtf8(adapter.gateways[i])});
    // The fields are indented deeper than the adapter's title line, so they read as belonging to
    // it.
    text += fields.Render("    ");
  }
  return text;
}

// The system's message for an error number, on one line.
std::string ErrorNote(unsigned long error) {
  std::string text = ToUtf8(Tavrin::Native::GetSystemErrorText(error));
  // When the system has no message for the error, its number is shown in hex instead: 5 gives
  // "(code=0x00000005)".
  if (text.empty()) {
    char code[32];
    snprintf(code, sizeof(code), "(code=0x%08lX)", error);
    return code;
  }
  // OneLine keeps the message on a single line so it fits one table cell.
  return OneLine(text);
}

std::string DriveNote(const Tavrin::Native::DriveFacts& drive) {
  // Two different errors are both shown, separated by "; "; the same error from both reads is
  // shown once.
  if (drive.volumeError && drive.spaceError && drive.volumeError != drive.spaceError)
    return ErrorNote(drive.volumeError) + "; " + ErrorNote(drive.spaceError);
  if (drive.volumeError || drive.spaceError)
    return ErrorNote(drive.volumeError ? drive.volumeError : drive.spaceError);
  // A drive read without error gets an empty note.
  return std::string();
}

std::string StorageSection(const std::vector<Tavrin::Native::DriveFacts>& drives) {
  // The notes are built before the columns because the Note column exists only when at least one
  // drive has a note.
  std::vector<std::string> notes;
  bool noted = false;
  for (const auto& drive : drives) {
    notes.push_back(DriveNote(drive));
    noted = noted || !notes.back().empty();
  }
  std::vector<TextTable::Column> columns{
      {"Drive", Align::Left},  {"Type", Align::Left},  {"File system", Align::Left}, {"Label", Align::Left},
      {"Serial", Align::Left}, {"Size", Align::Right}, {"Free", Align::Right}};
  // The note column says why a drive could not be read; without such a drive there is none.
  if (noted)
    columns.push_back({"Note", Align::Left, ErrorWidth});
  TextTable table(std::move(columns));
  for (size_t i = 0; i < drives.size(); ++i) {
    const auto& drive = drives[i];
    const auto& volume = drive.volume;
    const auto& space = drive.space;
    table.AddRow(
        {ToUtf8(std::wstring(1, drive.letter)) + ":", ToUtf8(Tavrin::Native::DriveTypeName(drive.type)),
         volume ? ToUtf8(volume->fileSystem) : Unavailable, volume ? ToUtf8(volume->label) : Unavailable,
         volume ? ToUtf8(Tavrin::Native::VolumeSerialText(volume->serialNumber)) : Unavailable,
         space ? ReadableBytes(space->totalBytes) : Unavailable,
         space ? ReadableBytes(space->freeBytes) : Unavailable, notes[i]});
  }
  return Counted(Title(Section::Storage), drives.size()) + TableOrNone(table);
}

std::string OutputsTable(const Inventory& inventory) {
  const MonitorCollection& monitors = inventory.monitors;
  TextTable table({{"Width", Align::Right},
                   {"Height", Align::Right},
                   {"Left", Align::Right},
                   {"Top", Align::Right},
                   {"Bits per pixel", Align::Right},
                   {"Refresh (Hz)", Align::Right},
                   {"Monitor device", Align::Left}});
  // The index is an int because GetCount and GetAt work in int.
  for (int i = 0; i < monitors.GetCount(); ++i) {
    const Monitor& monitor = *monitors.GetAt(i);
    // A monitor without a known device instance id shows "unavailable" in the last column.
    const std::wstring* id = inventory.MonitorInstanceId(i);
    // A number the system gave is shown whatever its value; one it did not give is unavailable.
    const auto number = [&monitor](Monitor::Reading reading, long long value) {
      // The Has flag, not the value, decides: a reading of 0 that the system gave is shown as "0".
      return monitor.Has(reading) ? std::to_string(value) : Unavailable;
    };
    // Left and Top share the PositionRead flag, so both are shown or neither is.
    table.AddRow({number(Monitor::WidthRead, monitor.Width()), number(Monitor::HeightRead, monitor.Height()),
                  number(Monitor::PositionRead, monitor.Left()), number(Monitor::PositionRead, monitor.Top()),
                  number(Monitor::BitsPerPixelRead, monitor.BitsPerPixel()),
                  number(Monitor::RefreshRateRead, monitor.RefreshRate()), id ? ToUtf8(*id) : Unavailable});
  }
  return Counted(Title(Section::Monitors), static_cast<size_t>(monitors.GetCount())) + TableOrNone(table);
}

// show runs only when the fact is present, so each column converts its own type and shows
// "unavailable" otherwise.
template <class Fact, class Show> std::string Optional(const std::optional<Fact>& fact, Show show) {
  return fact ? show(*fact) : Unavailable;
}

std::string Itself(const std::string& text) { return text; }

std::string Decimal(unsigned value) { return Number(value); }

std::string MonitorDevicesTable(const std::vector<Tavrin::Native::MonitorDeviceFacts>& devices) {
  TextTable table({{"Instance ID", Align::Left},
                   {"Description", Align::Left},
                   {"Maker", Align::Left},
                   {"Product", Align::Left},
                   {"Serial", Align::Left},
                   {"Name", Align::Left},
                   {"Week", Align::Right},
                   {"Year", Align::Right},
                   {"Model year", Align::Right},
                   {"EDID", Align::Left}});
  for (const Tavrin::Native::MonitorDeviceFacts& device : devices) {
    const Tavrin::Native::EdidFacts& edid = device.edid;
    // The product code is shown as four hex digits, e.g. 0x1234; week and years are decimal.
    table.AddRow({ToUtf8(device.instanceId),
                  Optional(device.description, [](const std::wstring& text) { return ToUtf8(text); }),
                  Optional(edid.manufacturerId, Itself),
                  Optional(edid.productCode, [](std::uint16_t code) { return Hex4(code); }),
                  Optional(edid.serial, Itself), Optional(edid.name, Itself), Optional(edid.week, Decimal),
                  Optional(edid.year, Decimal), Optional(edid.modelYear, Decimal),
                  Tavrin::Native::EdidStateName(device.edidState)});
  }
  // "Monitor devices" is a sub-table of the Monitors section, not a section of its own, so it has
  // no Title entry.
  return Counted("Monitor devices", devices.size()) + TableOrNone(table);
}

// The desktop's outputs, then the monitor devices.
std::string MonitorsSection(const Inventory& inventory) {
  // A blank line separates the outputs table from the devices table.
  return OutputsTable(inventory) + "\n" + MonitorDevicesTable(inventory.monitorDevices);
}

std::string DevicesSection(const DeviceCollection& devices) {
  TextTable table({{"Instance ID", Align::Left}, {"Class", Align::Left}, {"Description", Align::Left}});
  for (const DeviceInfo* device : devices.Devices)
    if (device)
      table.AddRow({Text(device->InstanceId()), Text(device->ClassName()), Text(device->Description())});
  // The heading's count is taken from the device list's size.
  return Counted(Title(Section::Devices), devices.Devices.size()) + TableOrNone(table);
}

// A size in the largest binary unit that leaves at least 1 of it: "512 KiB", "35.2 MiB". The
// sizes are whole kilobytes.
std::string Size(unsigned long long bytes) {
  const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
  // The size starts in KiB and is divided by 1024 while it is at least 1024 and a larger unit
  // remains: 36909875 bytes gives 36044.8 KiB, then "35.2 MiB".
  double size = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // TiB is the last unit, so larger sizes stay in TiB however big the number.
  for (; unit + 1 < std::size(units) && size >= 1024; ++unit)
    size /= 1024;
  char text[32];
  // Below 1 MiB the size is whole KiB by integer division: 524288 bytes gives "512 KiB".
  if (unit == 0)
    snprintf(text, sizeof(text), "%llu KiB", bytes / 1024);
  else
    snprintf(text, sizeof(text), "%.1f %s", size, units[unit]);
  return text;
}

// "machine", or the user's account ("user CORP\\jdoe"), or its SID when the account has no name.
std::string Scope(const Tavrin::Native::ApplicationScope& scope) {
  if (scope.kind == Tavrin::Native::ApplicationScope::Machine)
    return "machine";
  // A user scope is named by account, then by SID, and as plain "user" when neither was read.
  const std::optional<std::wstring>& who = scope.userName ? scope.userName : scope.userSid;
  return who ? "user " + ToUtf8(*who) : "user";
}

std::string ApplicationsSection(const std::vector<Tavrin::Native::ApplicationScope>& scopes) {
  TextTable table({{"Name", Align::Left},
                   {"Publisher", Align::Left},
                   {"Version", Align::Left},
                   {"Installed", Align::Left},
                   {"Size", Align::Right},
                   {"View", Align::Left},
                   {"Scope", Align::Left}});
  // The listed pointers point into scopes, which outlives this call, so the table rows can read
  // them directly.
  const std::vector<ListedApplication> listed = ApplicationsByName(scopes);
  for (const ListedApplication& entry : listed) {
    const Tavrin::Native::InstalledApplication& application = *entry.application;
    // An install date is shown as found, and a missing one is unavailable; the size is given only
    // when the application reports it.
    table.AddRow({ToUtf8(application.name), ToUtf8(application.publisher), ToUtf8(application.version),
                  application.installDate.value_or(Unavailable),
                  application.estimatedSizeBytes ? Size(*application.estimatedSizeBytes) : Unavailable,
                  Tavrin::Native::RegistryViewName(application.view), Scope(*entry.scope)});
  }
  return Counted(Title(Section::Applications), listed.size()) + TableOrNone(table);
}

std::string DocumentsSection(const char* title, const DocumentTypeInfoCollection& documents) {
  const auto types = DocumentTypesByCount(documents);
  long long total = 0;
  TextTable table({{"Type", Align::Left}, {"Count", Align::Right}});
  for (const auto& type : types) {
    table.AddRow({ToUtf8(type.first), std::to_string(type.second)});
    total += type.second;
  }
  // The heading uses singular and plural forms: 1 type with 3 documents gives "Recent documents (1
  // type, 3 documents)".
  const std::string heading = std::string(title) + " (" + Number(types.size()) +
                              (types.size() == 1 ? " type, " : " types, ") + std::to_string(total) +
                              (total == 1 ? " document)" : " documents)");
  return Heading(heading) + TableOrNone(table);
}

std::string SectionText(const Inventory& inventory, Section section) {
  switch (section) {
  case Section::Identity:
    return IdentitySection(inventory.identity);
  case Section::Machine:
    // The chassis is passed only when firmware was collected; Or turns an unreadable chassis into
    // "unavailable" rather than dropping the row.
    return MachineSection(inventory.machine.get(), inventory.osName,
                          inventory.collected.Has(Section::Firmware)
                              ? std::optional<std::string>(Or(ChassisText(inventory.firmware)))
                              : std::nullopt);
  case Section::Firmware:
    return FirmwareSection(inventory.firmware);
  case Section::Monitors:
    return MonitorsSection(inventory);
  case Section::Devices:
    return DevicesSection(inventory.devices);
  case Section::Network:
    return NetworkSection(inventory.network);
  case Section::Storage:
    return StorageSection(inventory.storage);
  case Section::Applications:
    return ApplicationsSection(inventory.applications);
  case Section::Recent:
    return DocumentsSection(Title(section), inventory.recentDocuments);
  case Section::Documents:
    return DocumentsSection(Title(section), inventory.userDocuments);
  }
  // Reached only for a value outside the listed enumerators.
  return std::string();
}

// A section that failed: its title and one line with the message and HRESULT.
std::string FailedSection(Section section, const Failure& failure) {
  // DisplayText bounds the failure text to ErrorWidth, so the error stays on one line.
  return Heading(Title(section)) + "  error: " + TextTable::DisplayText(failure.Text(), ErrorWidth) + "\n";
}

} // namespace

std::string TextReport(const Inventory& inventory) {
  std::vector<std::string> sections;
  // AllSections sets the report's order, whatever order the sections were collected in.
  for (Section section : AllSections) {
    if (inventory.collected.Has(section)) {
      sections.push_back(SectionText(inventory, section));
      continue;
    }
    // A section that was neither collected nor recorded as failed adds no block at all.
    const auto failed = inventory.errors.find(section);
    if (failed != inventory.errors.end())
      sections.push_back(FailedSection(section, failed->second));
  }
  std::string text;
  for (const std::string& section : sections)
    text += (text.empty() ? "" : "\n") + section;
  return text;
}
