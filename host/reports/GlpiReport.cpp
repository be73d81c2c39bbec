#include "host/reports/GlpiReport.h"

#include "host/inventory/Inventory.h"
#include "host/reports/AddressMasks.h"
#include "host/reports/ClientName.h"
#include "host/reports/DeviceKinds.h"
#include "host/reports/FactTexts.h"
#include "host/reports/JsonParts.h"
#include "native/facts/DriveText.h"
#include "native/text/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using namespace Tavrin::Native;

// The key under content for what GLPI's format has no place for.
constexpr const char* OwnKey = "dataprovider";

// A text goes in only when there is one: a fact that was not given is left out, never written
// empty.
void PutText(Json& object, const char* key, const std::string& text) {
  if (!text.empty())
    object[key] = text;
}
void PutText(Json& object, const char* key, const std::wstring& text) { PutText(object, key, ToUtf8(text)); }
template <class Text> void PutText(Json& object, const char* key, const std::optional<Text>& text) {
  if (text)
    PutText(object, key, *text);
}

// Adds the object to the list unless it holds nothing.
void PushFilled(Json& list, Json object) {
  if (!object.empty())
    list.push_back(std::move(object));
}

// Puts the list under the key unless it holds nothing.
void PutFilled(Json& object, const char* key, Json value) {
  if (!value.empty())
    object[key] = std::move(value);
}

// "2010-05-15 05:09:14", in UTC, for a plausible moment.
std::optional<std::string> MomentText(std::optional<long long> secondsSince1970) {
  const auto moment = PlausibleMoment(secondsSince1970);
  if (!moment)
    return std::nullopt;
  return IsoDateText(moment->date) + " " + IsoTimeText(*moment);
}

// The names GLPI's format takes for a processor architecture (PROCESSOR_ARCHITECTURE_...); a
// 32-bit x86 Windows of the releases named here needs at least an i686. Unavailable for others.
std::optional<std::string> ArchitectureName(unsigned short architecture) {
  switch (architecture) {
  case 0: // x86
    return "i686";
  case 5: // ARM
    return "arm";
  case 9: // x64
    return "x86_64";
  case 12: // ARM64
    return "aarch64";
  default:
    return std::nullopt;
  }
}

// The number after the word in a text such as "Intel64 Family 6 Model 158 Stepping 10": decimal
// digits ending the text or followed by a blank. Unavailable when the word or the number is
// missing ("Model D4B" on ARM).
std::optional<unsigned long> NumberAfter(const std::wstring& text, const std::wstring& word) {
  const size_t found = text.find(word);
  if (found == std::wstring::npos)
    return std::nullopt;
  size_t at = found + word.size();
  unsigned long number = 0;
  size_t digits = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9' && digits < 9; ++at, ++digits)
    number = number * 10 + static_cast<unsigned long>(text[at] - L'0');
  if (digits == 0 || (at < text.size() && text[at] != L' '))
    return std::nullopt;
  return number;
}

// The maker as inventories name it, from the CPUID vendor text; other vendors as given.
std::wstring ProcessorMaker(const std::wstring& vendor) {
  if (vendor == L"GenuineIntel")
    return L"Intel";
  if (vendor == L"AuthenticAMD")
    return L"AMD";
  return vendor;
}

// One entry per processor key of the registry (a logical processor).
Json Cpus(const CpuInfo& cpu, const std::optional<OSProductFacts>& os) {
  const std::optional<std::string> arch = os ? ArchitectureName(os->processorArchitecture) : std::nullopt;
  Json cpus = Json::array();
  for (const _CpuRegistryInfo* record : cpu.Processors()) {
    if (!record)
      continue;
    Json entry = Json::object();
    CString name = record->ProcessorName;
    PutText(entry, "name", name.Trim().Str());
    CString vendor = record->VendorId;
    PutText(entry, "manufacturer", ProcessorMaker(vendor.Trim().Str()));
    const std::wstring& identifier = record->Identifier.Str();
    PutText(entry, "description", identifier);
    if (const auto family = NumberAfter(identifier, L" Family "))
      entry["familynumber"] = std::to_string(*family);
    if (const auto model = NumberAfter(identifier, L" Model "))
      entry["model"] = std::to_string(*model);
    if (const auto stepping = NumberAfter(identifier, L" Stepping "))
      entry["stepping"] = *stepping;
    if (record->Frequency != UnavailableNumber && record->Frequency != 0)
      entry["speed"] = record->Frequency;
    if (!entry.empty() && arch)
      entry["arch"] = *arch;
    PushFilled(cpus, std::move(entry));
  }
  return cpus;
}

Json Hardware(const Inventory& inventory) {
  Json hardware = Json::object();
  const SectionSet collected = inventory.collected;
  if (collected.Has(Section::Identity)) {
    const IdentityFacts& identity = inventory.identity;
    PutText(hardware, "name", identity.netBiosName);
    PutText(hardware, "workgroup", MembershipName(identity));
  }
  if (collected.Has(Section::Firmware)) {
    PutText(hardware, "uuid", inventory.firmware.systemUuid);
    // Type 2 is the firmware's "Unknown": no kind at all.
    constexpr std::uint8_t UnknownChassis = 2;
    if (inventory.firmware.chassisType && *inventory.firmware.chassisType != UnknownChassis)
      PutText(hardware, "chassis_type", inventory.firmware.chassisTypeName);
  }
  if (collected.Has(Section::Machine) && inventory.machine && inventory.machine->Memory())
    hardware["memory"] = inventory.machine->Memory()->TotalPhysicalBytes() / BytesPerMegabyte;
  return hardware;
}

Json Bios(const SmbiosFacts& firmware) {
  Json bios = Json::object();
  PutText(bios, "smanufacturer", firmware.systemManufacturer);
  PutText(bios, "smodel", firmware.systemProductName);
  PutText(bios, "ssn", firmware.systemSerialNumber);
  PutText(bios, "bmanufacturer", firmware.biosVendor);
  PutText(bios, "bversion", firmware.biosVersion);
  PutText(bios, "bdate", firmware.biosReleaseDateIso);
  PutText(bios, "mmanufacturer", firmware.boardManufacturer);
  PutText(bios, "mmodel", firmware.boardProduct);
  return bios;
}

// The feature release ("22H2"), else the older release id ("1909").
std::wstring FeatureRelease(const OSProductFacts& os) {
  return os.displayVersion.empty() ? os.releaseId : os.displayVersion;
}

Json OperatingSystem(const Inventory& inventory) {
  Json os = Json::object();
  if (inventory.collected.Has(Section::Machine) && inventory.osProduct) {
    const OSProductFacts& product = *inventory.osProduct;
    os["name"] = "Windows";
    PutText(os, "full_name", inventory.osName);
    PutText(os, "version", FeatureRelease(product));
    if (product.majorVersion != 0)
      os["kernel_version"] = KernelVersionText(product);
    PutText(os, "service_pack", product.csdVersion);
    PutText(os, "arch", ArchitectureName(product.processorArchitecture));
  }
  if (inventory.collected.Has(Section::Identity)) {
    const IdentityFacts& identity = inventory.identity;
    PutText(os, "install_date", MomentText(identity.installDate));
    PutText(os, "boot_time", MomentText(identity.bootTime));
    if (identity.dnsDomain && !identity.dnsDomain->empty()) {
      PutText(os, "dns_domain", identity.dnsDomain);
      if (identity.dnsHostName && !identity.dnsHostName->empty())
        os["fqdn"] = ToUtf8(*identity.dnsHostName + L"." + *identity.dnsDomain);
    }
    // The zone's name and the offset in effect now, "+0200"; both or neither.
    const auto& zone = identity.timeZone;
    if (zone && zone->keyName && !zone->keyName->empty()) {
      if (std::optional<std::string> offset = UtcOffsetText(zone->currentBias)) {
        offset->erase(3, 1);
        os["timezone"] = {{"name", ToUtf8(*zone->keyName)}, {"offset", *offset}};
      }
    }
  }
  return os;
}

Json Users(const IdentityFacts& identity) {
  Json users = Json::array();
  if (identity.userName && !identity.userName->empty()) {
    Json user = {{"login", ToUtf8(*identity.userName)}};
    PutText(user, "domain", identity.userDomain);
    users.push_back(std::move(user));
  }
  return users;
}

// The monitor devices: the EDID's name (else the device's), maker and serial.
Json Monitors(const std::vector<MonitorDeviceFacts>& devices) {
  Json monitors = Json::array();
  for (const MonitorDeviceFacts& device : devices) {
    Json monitor = Json::object();
    if (device.edid.name)
      PutText(monitor, "caption", device.edid.name);
    else
      PutText(monitor, "caption", device.description);
    PutText(monitor, "manufacturer", device.edid.manufacturerId);
    PutText(monitor, "serial", device.edid.serial);
    PushFilled(monitors, std::move(monitor));
  }
  return monitors;
}

// The desktop's outputs, with the resolution each shows ("1920x1080"): the format has no place for
// it with the monitors.
void AddResolutions(Json& videos, const MonitorCollection& outputs) {
  for (int i = 0; i < outputs.GetCount(); ++i) {
    const Monitor& output = *outputs.GetAt(i);
    if (output.Has(Monitor::WidthRead | Monitor::HeightRead))
      videos.push_back(
          {{"resolution", std::to_string(output.Width()) + "x" + std::to_string(output.Height())}});
  }
}

// Whether the text holds the ASCII word at the position, without regard to case.
bool HasAtNoCase(const std::wstring& text, size_t position, const wchar_t* word) {
  for (size_t at = 0; word[at] != L'\0'; ++at)
    if (position + at >= text.size() || std::towupper(text[position + at]) != std::towupper(word[at]))
      return false;
  return true;
}

// The four hexadecimal digits after the tag ("VID_", "VEN_") in the hardware id part of an
// instance id (before its second backslash), in lower case; unavailable when not there.
std::optional<std::string> IdNumber(const std::wstring& instanceId, const wchar_t* tag) {
  const size_t first = instanceId.find(L'\\');
  const size_t end = first == std::wstring::npos
                         ? instanceId.size()
                         : std::min(instanceId.find(L'\\', first + 1), instanceId.size());
  const size_t tagLength = std::wcslen(tag);
  for (size_t at = 0; at + tagLength + 4 <= end; ++at) {
    if (!HasAtNoCase(instanceId, at, tag))
      continue;
    std::string digits;
    for (size_t digit = at + tagLength; digit < at + tagLength + 4; ++digit) {
      if (!std::iswxdigit(instanceId[digit]))
        return std::nullopt;
      digits += static_cast<char>(std::towlower(instanceId[digit]));
    }
    return digits;
  }
  return std::nullopt;
}

// The lists of the format that connected devices go to, by setup class (and USB devices by their
// instance id); devices of other classes keep their place under our own key.
struct DeviceLists {
  Json inputs = Json::array();
  Json usbdevices = Json::array();
  Json controllers = Json::array();
  Json videos = Json::array();
  Json sounds = Json::array();
  Json others = Json::array();
};

// An entry named by the device's description.
Json Named(const DeviceInfo& device) {
  Json entry = Json::object();
  PutText(entry, "name", device.Description().Str());
  PutText(entry, "caption", device.Description().Str());
  return entry;
}

void Place(DeviceLists& lists, const DeviceInfo& device) {
  const std::wstring& id = device.InstanceId().Str();
  if (const DeviceKind* kind = KindOf(device, InputKinds)) {
    Json input = Named(device);
    input["type"] = kind->type;
    lists.inputs.push_back(std::move(input));
  } else if (IsUsbDevice(device)) {
    Json usb = Named(device);
    PutText(usb, "vendorid", IdNumber(id, L"VID_"));
    PutText(usb, "productid", IdNumber(id, L"PID_"));
    lists.usbdevices.push_back(std::move(usb));
  } else if (KindOf(device, ControllerKinds)) {
    Json controller = Named(device);
    PutText(controller, "type", device.ClassName().Str());
    PutText(controller, "vendorid", IdNumber(id, L"VEN_"));
    PutText(controller, "productid", IdNumber(id, L"DEV_"));
    lists.controllers.push_back(std::move(controller));
  } else if (IsOfClass(device, L"Display")) {
    PushFilled(lists.videos, Named(device));
  } else if (IsOfClass(device, L"MEDIA")) {
    PushFilled(lists.sounds, Named(device));
  } else {
    lists.others.push_back({{"instanceId", ToUtf8(id)},
                            {"class", ToUtf8(device.ClassName().Str())},
                            {"description", ToUtf8(device.Description().Str())}});
  }
}

// IF_OPER_STATUS in the format's words; unavailable for numbers it has none for.
std::optional<std::string> InterfaceStatus(unsigned long status) {
  static const char* const Names[] = {"up",      "down",       "testing",       "unknown",
                                      "dormant", "notpresent", "lowerlayerdown"};
  if (status < 1 || status > 7)
    return std::nullopt;
  return Names[status - 1];
}

// IF_TYPE_... in the format's words; unavailable for kinds it has none for.
std::optional<std::string> InterfaceType(unsigned long type) {
  switch (type) {
  case 6:   // ethernetCsmacd
  case 62:  // fastEther
  case 69:  // fastEtherFX
  case 117: // gigabitEthernet
    return "ethernet";
  case 71: // IEEE 802.11
    return "wifi";
  case 23: // PPP
    return "dialup";
  case 24: // software loopback
    return "loopback";
  default:
    return std::nullopt;
  }
}

// One entry per address, as the format has it (each with the adapter's own facts); one without
// addresses for an adapter that has none. An adapter without a description or a name has no entry:
// the format requires one.
void AddNetworks(Json& networks, const NetworkAdapterFacts& adapter) {
  const std::wstring& description = adapter.description.empty() ? adapter.friendlyName : adapter.description;
  if (description.empty())
    return;
  Json base = Json::object();
  base["description"] = ToUtf8(description);
  PutText(base, "mac", adapter.macAddress);
  PutText(base, "status", InterfaceStatus(adapter.status));
  PutText(base, "type", InterfaceType(adapter.type));
  constexpr unsigned long PropVirtual = 53, Tunnel = 131;
  if (adapter.type == PropVirtual || adapter.type == Tunnel)
    base["virtualdev"] = true;
  const std::optional<std::wstring> gateway = FirstIpv4Gateway(adapter);
  for (const NetworkAddress& address : adapter.ipv4Addresses) {
    Json entry = base;
    const std::string text = ToUtf8(address.address);
    entry["ipaddress"] = text;
    PutText(entry, "ipmask", Ipv4MaskText(address.prefixLength));
    PutText(entry, "ipsubnet", Ipv4SubnetText(text, address.prefixLength));
    PutText(entry, "ipgateway", gateway);
    networks.push_back(std::move(entry));
  }
  for (const NetworkAddress& address : adapter.ipv6Addresses) {
    Json entry = base;
    entry["ipaddress6"] = ToUtf8(address.address);
    PutText(entry, "ipmask6", Ipv6MaskText(address.prefixLength));
    networks.push_back(std::move(entry));
  }
  if (adapter.ipv4Addresses.empty() && adapter.ipv6Addresses.empty())
    networks.push_back(std::move(base));
}

Json Drives(const std::vector<DriveFacts>& drives) {
  Json list = Json::array();
  for (const DriveFacts& drive : drives) {
    Json entry = {{"letter", ToUtf8(std::wstring(1, drive.letter)) + ":"}};
    if (drive.type != 0) // DRIVE_UNKNOWN: the system could not tell
      entry["type"] = ToUtf8(DriveTypeName(drive.type));
    if (drive.volume) {
      PutText(entry, "filesystem", drive.volume->fileSystem);
      PutText(entry, "label", drive.volume->label);
      if (drive.volume->serialNumber != 0) // a volume without a serial number
        entry["serial"] = ToUtf8(VolumeSerialText(drive.volume->serialNumber));
    }
    if (drive.space) {
      entry["total"] = drive.space->totalBytes / BytesPerMegabyte;
      entry["free"] = drive.space->freeBytes / BytesPerMegabyte;
    }
    list.push_back(std::move(entry));
  }
  return list;
}

// 32-bit programs are "i586", as GLPI's agents name them, and the entries of the machine's 64-bit
// view are x86-64 programs. A user's entries are in one key that 32-bit and 64-bit installers share,
// and get the system's own view: on 32-bit Windows they are 32-bit, on 64-bit Windows either.
std::optional<std::string> SoftwareArch(const InstalledApplication& application,
                                        const ApplicationScope& scope) {
  if (application.view == RegistryView::Bits32)
    return "i586";
  if (scope.kind == ApplicationScope::Machine)
    return "x86_64";
  return std::nullopt;
}

Json Softwares(const std::vector<ApplicationScope>& scopes) {
  Json softwares = Json::array();
  for (const ApplicationScope& scope : scopes)
    for (const InstalledApplication& application : scope.applications) {
      Json software = Json::object();
      PutText(software, "name", application.name);
      if (software.empty())
        continue; // the format requires a name
      PutText(software, "version", application.version);
      PutText(software, "publisher", application.publisher);
      PutText(software, "install_date", application.installDate);
      PutText(software, "folder", application.installLocation);
      if (application.estimatedSizeBytes)
        software["filesize"] = *application.estimatedSizeBytes;
      PutText(software, "arch", SoftwareArch(application, scope));
      software["from"] = "registry";
      PutText(software, "userid", scope.userSid);
      PutText(software, "username", scope.userName);
      softwares.push_back(std::move(software));
    }
  return softwares;
}

// What the format has no place for.
Json OwnFacts(const Inventory& inventory, Json devices) {
  const SectionSet collected = inventory.collected;
  Json own = Json::object();
  const MachineInfo* machine = collected.Has(Section::Machine) ? inventory.machine.get() : nullptr;
  if (machine && machine->PCType())
    own["pcType"] = ToUtf8(machine->PCType()->Kind().Str());
  if (machine && machine->Languages()) {
    own["languages"] = LanguagesJson(*machine->Languages());
  }
  PutFilled(own, "devices", std::move(devices));
  if (collected.Has(Section::Recent))
    own["recentDocuments"] = DocumentCountsJson(inventory.recentDocuments);
  if (collected.Has(Section::Documents))
    own["userDocuments"] = DocumentCountsJson(inventory.userDocuments);
  if (!inventory.errors.empty()) {
    Json errors = Json::object();
    for (const auto& [section, failure] : inventory.errors) {
      Json error = {{"message", failure.message}};
      if (failure.hasCode)
        error["code"] = failure.CodeText();
      errors[OptionName(section)] = std::move(error);
    }
    own["errors"] = std::move(errors);
  }
  return own;
}

// Whether the run left sections out: every section was asked for when each one was collected or
// failed.
bool Partial(const Inventory& inventory) {
  for (Section section : AllSections)
    if (!inventory.collected.Has(section) && inventory.errors.count(section) == 0)
      return true;
  return false;
}

Json Content(const Inventory& inventory) {
  const SectionSet collected = inventory.collected;
  Json content = Json::object();
  content["versionclient"] = FleetClientName();
  PutFilled(content, "hardware", Hardware(inventory));
  if (collected.Has(Section::Firmware))
    PutFilled(content, "bios", Bios(inventory.firmware));
  PutFilled(content, "operatingsystem", OperatingSystem(inventory));
  if (collected.Has(Section::Machine) && inventory.machine && inventory.machine->Cpu())
    PutFilled(content, "cpus", Cpus(*inventory.machine->Cpu(), inventory.osProduct));
  if (collected.Has(Section::Identity))
    PutFilled(content, "users", Users(inventory.identity));
  DeviceLists devices;
  if (collected.Has(Section::Monitors)) {
    PutFilled(content, "monitors", Monitors(inventory.monitorDevices));
    AddResolutions(devices.videos, inventory.monitors);
  }
  if (collected.Has(Section::Devices))
    for (const DeviceInfo* device : inventory.devices.Devices)
      if (device)
        Place(devices, *device);
  PutFilled(content, "videos", std::move(devices.videos));
  PutFilled(content, "inputs", std::move(devices.inputs));
  PutFilled(content, "usbdevices", std::move(devices.usbdevices));
  PutFilled(content, "controllers", std::move(devices.controllers));
  PutFilled(content, "sounds", std::move(devices.sounds));
  if (collected.Has(Section::Network)) {
    Json networks = Json::array();
    for (const NetworkAdapterFacts& adapter : inventory.network)
      AddNetworks(networks, adapter);
    PutFilled(content, "networks", std::move(networks));
  }
  if (collected.Has(Section::Storage))
    PutFilled(content, "drives", Drives(inventory.storage));
  if (collected.Has(Section::Applications))
    PutFilled(content, "softwares", Softwares(inventory.applications));
  PutFilled(content, OwnKey, OwnFacts(inventory, std::move(devices.others)));
  return content;
}

} // namespace

std::string GlpiReport(const Inventory& inventory, const std::string& deviceId) {
  Json json = Json::object();
  json["deviceid"] = deviceId;
  json["itemtype"] = "Computer";
  json["action"] = "inventory";
  json["partial"] = Partial(inventory);
  json["content"] = Content(inventory);
  // Every wide text was made UTF-8 by ToUtf8 (an unpaired surrogate becomes U+FFFD) and the
  // firmware's texts are made safe by their parser; should a byte that is not UTF-8 reach the
  // document all the same, it becomes U+FFFD rather than failing the report.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
