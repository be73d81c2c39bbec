/*
 * Writes the snapshot as one JSON document. Each collected section becomes an object or list under
 * its own key, and each failed section becomes an entry under "errors". Inside a section object
 * every key is always written, and a fact the system did not give is null rather than left out,
 * unlike the GLPI document. The helpers each turn one kind of fact into JSON, and only JsonReport
 * decides from the collected set which sections appear and in what order. Wide texts go through
 * ToUtf8, and the final dump replaces any byte that is not UTF-8 instead of failing.
 */
#include "host/reports/JsonReport.h"

#include "host/inventory/Inventory.h"
#include "host/reports/FactTexts.h"
#include "host/reports/JsonParts.h"
#include "native/facts/DriveText.h"
#include "native/facts/NetworkText.h"
#include "native/text/Utf8.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

// Keys in the order written, so the document reads like the text report.
using Json = nlohmann::ordered_json;

// The key of a section's data, and of its entry in "errors".
const char* JsonKey(Section section) {
  // Every Section has its own key. A value outside these enumerators falls out of the switch to
  // "unknown", so the function always returns a key.
  switch (section) {
  case Section::Identity:
    return "identity";
  case Section::Machine:
    return "machine";
  case Section::Firmware:
    return "firmware";
  case Section::Monitors:
    return "monitors";
  case Section::Devices:
    return "devices";
  case Section::Network:
    return "network";
  case Section::Storage:
    return "storage";
  case Section::Applications:
    return "applications";
  case Section::Recent:
    return "recentDocuments";
  case Section::Documents:
    return "userDocuments";
  }
  return "unknown";
}

// An empty CString becomes an empty JSON string, not null.
Json Text(const CString& text) { return ToUtf8(text.Str()); }

// UnavailableNumber marks a reading the system did not give and becomes null. Any other value,
// zero included, is written as it is.
Json Reading(uint32_t value) { return value == UnavailableNumber ? Json(nullptr) : Json(value); }

Json Processors(const CpuInfo& cpu) {
  Json processors = Json::array();
  // Null records are skipped. Each other record gives one entry with the registry's raw texts,
  // where the GLPI document parses family, model and stepping out of the identifier.
  for (const _CpuRegistryInfo* record : cpu.Processors())
    if (record)
      processors.push_back({{"name", Text(record->ProcessorName)},
                            {"identifier", Text(record->Identifier)},
                            {"vendor", Text(record->VendorId)},
                            {"frequencyMHz", Reading(record->Frequency)},
                            {"platformId", Reading(record->PlatformId)}});
  return processors;
}

// A missing LanguageInfo still writes the "languages" key, as null.
Json Languages(const LanguageInfo* languages) {
  return languages ? LanguagesJson(*languages) : Json(nullptr);
}

Json Machine(const MachineInfo* machine, const std::wstring& osName) {
  // A collected machine section that holds no MachineInfo is written as null instead of an object.
  if (!machine)
    return nullptr;
  const CpuInfo* cpu = machine->Cpu();
  Json json = Json::object();
  // Without CPU facts, "processors" is an empty list while the count and architecture below are
  // null.
  json["processors"] = cpu ? Processors(*cpu) : Json::array();
  json["processorCount"] = cpu ? Reading(cpu->System().NumberOfProcessors) : Json(nullptr);
  json["processorArchitecture"] = cpu ? Json(cpu->System().ProcessorArchitecture) : Json(nullptr);
  // Total physical memory is written in bytes, not in the megabytes the GLPI document uses.
  json["memoryBytes"] = machine->Memory() ? Json(machine->Memory()->TotalPhysicalBytes()) : Json(nullptr);
  // An empty OS name is null.
  json["osName"] = osName.empty() ? Json(nullptr) : Json(ToUtf8(osName));
  json["os"] = machine->OS() ? Text(machine->OS()->DisplayText()) : Json(nullptr);
  json["pcType"] = machine->PCType() ? Text(machine->PCType()->Kind()) : Json(nullptr);
  json["languages"] = Languages(machine->Languages());
  return json;
}

Json Monitors(const Inventory& inventory) {
  const MonitorCollection& monitors = inventory.monitors;
  Json json = Json::array();
  for (int i = 0; i < monitors.GetCount(); ++i) {
    // GetAt(i) is dereferenced without a check, so every index below GetCount must hold a monitor.
    const Monitor& monitor = *monitors.GetAt(i);
    // A number the system gave is written whatever its value; one it did not give is null.
    const auto number = [&monitor](Monitor::Reading reading, auto value) {
      return monitor.Has(reading) ? Json(value) : Json(nullptr);
    };
    // The instance id is looked up by the output's index, and is null when the inventory has none
    // for that output.
    const std::wstring* id = inventory.MonitorInstanceId(i);
    json.push_back({{"width", number(Monitor::WidthRead, monitor.Width())},
                    {"height", number(Monitor::HeightRead, monitor.Height())},
                    {"left", number(Monitor::PositionRead, monitor.Left())},
                    {"top", number(Monitor::PositionRead, monitor.Top())},
                    {"bitsPerPixel", number(Monitor::BitsPerPixelRead, monitor.BitsPerPixel())},
                    {"refreshHz", number(Monitor::RefreshRateRead, monitor.RefreshRate())},
                    {"instanceId", id ? Json(ToUtf8(*id)) : Json(nullptr)}});
  }
  return json;
}

// A present optional is written as its own JSON value and an absent one as null. For optional
// texts, the exact-match non-template overloads further down are chosen over this template
// wherever they are visible.
template <class Fact> Json Optional(const std::optional<Fact>& fact) {
  return fact ? Json(*fact) : Json(nullptr);
}

Json MonitorDevices(const std::vector<Tavrin::Native::MonitorDeviceFacts>& devices) {
  Json json = Json::array();
  for (const Tavrin::Native::MonitorDeviceFacts& device : devices) {
    const Tavrin::Native::EdidFacts& edid = device.edid;
    // Only the description and the EDID's facts are optional. The instance id and the EDID state's
    // name (from EdidStateName) are always written, so a device without EDID facts still has an
    // entry.
    json.push_back({{"instanceId", ToUtf8(device.instanceId)},
                    {"description", device.description ? Json(ToUtf8(*device.description)) : Json(nullptr)},
                    {"maker", Optional(edid.manufacturerId)},
                    {"productCode", Optional(edid.productCode)},
                    {"serial", Optional(edid.serial)},
                    {"name", Optional(edid.name)},
                    {"week", Optional(edid.week)},
                    {"year", Optional(edid.year)},
                    {"modelYear", Optional(edid.modelYear)},
                    {"edid", Tavrin::Native::EdidStateName(device.edidState)}});
  }
  return json;
}

Json Devices(const DeviceCollection& devices) {
  Json json = Json::array();
  // Null device pointers are skipped. Each other device gives its instance id, setup class and
  // description as texts, whatever its class, unlike the GLPI sorting into lists.
  for (const DeviceInfo* device : devices.Devices)
    if (device)
      json.push_back({{"instanceId", Text(device->InstanceId())},
                      {"class", Text(device->ClassName())},
                      {"description", Text(device->Description())}});
  return json;
}

template <typename Value, typename Convert>
Json Optional(const std::optional<Value>& value, Convert convert) {
  // Like the one-argument Optional, but a present value goes through convert first, so wide texts
  // and plain numbers take the same path.
  return value ? Json(convert(*value)) : Json(nullptr);
}

// The machine's applications, then each user's; each with its own facts, then where it was found.
Json Applications(const std::vector<Tavrin::Native::ApplicationScope>& scopes) {
  using Tavrin::Native::ApplicationScope;
  // same passes a value through unchanged, and wide turns a wide text into UTF-8.
  const auto same = [](const auto& value) { return value; };
  const auto wide = [](const std::wstring& text) { return ToUtf8(text); };
  Json json = Json::array();
  // Unlike the GLPI list, an application without a name is still written, as an empty string. The
  // scope is "machine" for the Machine kind and "user" for any other kind.
  for (const ApplicationScope& scope : scopes)
    for (const Tavrin::Native::InstalledApplication& application : scope.applications)
      json.push_back({{"name", ToUtf8(application.name)},
                      {"publisher", ToUtf8(application.publisher)},
                      {"version", ToUtf8(application.version)},
                      {"installDate", Optional(application.installDate, same)},
                      {"installLocation", Optional(application.installLocation, wide)},
                      {"estimatedSizeBytes", Optional(application.estimatedSizeBytes, same)},
                      {"view", Tavrin::Native::RegistryViewName(application.view)},
                      {"scope", scope.kind == ApplicationScope::Machine ? "machine" : "user"},
                      {"userSid", Optional(scope.userSid, wide)},
                      {"userName", Optional(scope.userName, wide)}});
  return json;
}

// A text that may be unavailable: null then.
Json Optional(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }
// A present wide text is converted to UTF-8 before it is written.
Json Optional(const std::optional<std::wstring>& text) { return text ? Json(ToUtf8(*text)) : Json(nullptr); }

Json Moment(std::optional<long long> secondsSince1970) {
  const auto moment = PlausibleMoment(secondsSince1970);
  // Only a moment PlausibleMoment accepts is written, as an ISO text. A count of 0, an implausible
  // year or an absent count is null.
  return moment ? Json(IsoMoment(*moment)) : Json(nullptr);
}

Json Identity(const Tavrin::Native::IdentityFacts& identity) {
  Json json = Json::object();
  json["netBiosName"] = Optional(identity.netBiosName);
  json["dnsHostName"] = Optional(identity.dnsHostName);
  json["dnsDomain"] = Optional(identity.dnsDomain);
  // Membership is null without join facts. Otherwise both its kind name and its name are written,
  // the name as the system gave it.
  json["membership"] =
      identity.join ? Json{{"kind", JoinKindName(identity.join->kind)}, {"name", ToUtf8(identity.join->name)}}
                    : Json(nullptr);
  json["userName"] = Optional(identity.userName);
  json["userDomain"] = Optional(identity.userDomain);
  json["installDate"] = Moment(identity.installDate);
  // The boot moment is written under "lastBoot".
  json["lastBoot"] = Moment(identity.bootTime);
  const auto& zone = identity.timeZone;
  // Both biases are written as raw minutes, not as GLPI's offset text. Inside a present timeZone
  // object only the key name can be null.
  json["timeZone"] = zone ? Json{{"keyName", Optional(zone->keyName)},
                                 {"biasMinutes", zone->bias},
                                 {"currentBiasMinutes", zone->currentBias}}
                          : Json(nullptr);
  return json;
}

Json Firmware(const Tavrin::Native::SmbiosFacts& firmware) {
  Json json = Json::object();
  // The SMBIOS version is written as "major.minor": major 2 and minor 7 give "2.7". It is null
  // without a version.
  json["smbiosVersion"] =
      firmware.version
          ? Json(std::to_string(firmware.version->major) + "." + std::to_string(firmware.version->minor))
          : Json(nullptr);
  json["system"] = {{"manufacturer", Optional(firmware.systemManufacturer)},
                    {"model", Optional(firmware.systemProductName)},
                    {"serialNumber", Optional(firmware.systemSerialNumber)},
                    {"uuid", Optional(firmware.systemUuid)}};
  // Both the ISO release date and the firmware's own date text are kept, each null when absent.
  json["bios"] = {{"vendor", Optional(firmware.biosVendor)},
                  {"version", Optional(firmware.biosVersion)},
                  {"releaseDate", Optional(firmware.biosReleaseDateIso)},
                  {"releaseDateText", Optional(firmware.biosReleaseDate)}};
  json["board"] = {{"manufacturer", Optional(firmware.boardManufacturer)},
                   {"model", Optional(firmware.boardProduct)}};
  // notebook depends on a chassis type being present. Without one it is null, so the flag's
  // default is never shown for an untyped chassis.
  const bool typed = firmware.chassisType.has_value();
  json["chassis"] = {{"type", typed ? Json(*firmware.chassisType) : Json(nullptr)},
                     {"name", Optional(firmware.chassisTypeName)},
                     {"notebook", typed ? Json(firmware.notebookChassis) : Json(nullptr)}};
  return json;
}

Json Addresses(const std::vector<Tavrin::Native::NetworkAddress>& addresses, bool ipv6) {
  Json json = Json::array();
  for (const auto& address : addresses) {
    // PrefixLength gives nothing for a length that does not fit the family, such as 40 for IPv4,
    // whose addresses have 32 bits. That prefix is then null while the address is still written.
    const auto prefix = PrefixLength(address, ipv6);
    json.push_back(
        {{"address", ToUtf8(address.address)}, {"prefixLength", prefix ? Json(*prefix) : Json(nullptr)}});
  }
  return json;
}

Json Network(const std::vector<Tavrin::Native::NetworkAdapterFacts>& adapters) {
  Json json = Json::array();
  for (const auto& adapter : adapters) {
    // Every gateway is listed as given, IPv4 and IPv6 alike, where the GLPI document keeps only
    // the first IPv4 one.
    Json gateways = Json::array();
    for (const std::wstring& gateway : adapter.gateways)
      gateways.push_back(ToUtf8(gateway));
    // Type and status are written by name. An empty MAC address is null, while an empty name or
    // description stays an empty string.
    json.push_back(
        {{"name", ToUtf8(adapter.friendlyName)},
         {"description", ToUtf8(adapter.description)},
         {"type", ToUtf8(Tavrin::Native::NetworkAdapterTypeName(adapter.type))},
         {"macAddress", adapter.macAddress.empty() ? Json(nullptr) : Json(ToUtf8(adapter.macAddress))},
         {"status", ToUtf8(Tavrin::Native::NetworkAdapterStatusName(adapter.status))},
         {"dhcpEnabled", adapter.dhcpEnabled},
         {"ipv4", Addresses(adapter.ipv4Addresses, false)},
         {"ipv6", Addresses(adapter.ipv6Addresses, true)},
         {"gateways", gateways}});
  }
  return json;
}

// A system error number, or null for none.
Json ErrorNumber(unsigned long error) { return error ? Json(error) : Json(nullptr); }

Json Storage(const std::vector<Tavrin::Native::DriveFacts>& drives) {
  Json json = Json::array();
  for (const auto& drive : drives) {
    const auto& volume = drive.volume;
    const auto& space = drive.space;
    // Every drive gets an entry, even when its volume or space facts could not be read. Their
    // fields are then null, and the error numbers carry the system's code, with 0 written as null.
    // Unlike the GLPI document, a volume serial of 0 is written and sizes stay in bytes.
    json.push_back(
        {{"letter", ToUtf8(std::wstring(1, drive.letter)) + ":"},
         {"type", ToUtf8(Tavrin::Native::DriveTypeName(drive.type))},
         {"fileSystem", volume ? Json(ToUtf8(volume->fileSystem)) : Json(nullptr)},
         {"label", volume ? Json(ToUtf8(volume->label)) : Json(nullptr)},
         {"serialNumber",
          volume ? Json(ToUtf8(Tavrin::Native::VolumeSerialText(volume->serialNumber))) : Json(nullptr)},
         {"totalBytes", space ? Json(space->totalBytes) : Json(nullptr)},
         {"freeBytes", space ? Json(space->freeBytes) : Json(nullptr)},
         {"volumeError", ErrorNumber(drive.volumeError)},
         {"spaceError", ErrorNumber(drive.spaceError)}});
  }
  return json;
}

} // namespace

// Sections appear only when collected, always in this order, whatever order they were gathered in.
// Keys come from JsonKey, so a section's data and its error entry share a name.
std::string JsonReport(const Inventory& inventory) {
  const SectionSet collected = inventory.collected;
  Json json = Json::object();
  if (collected.Has(Section::Identity))
    json[JsonKey(Section::Identity)] = Identity(inventory.identity);
  if (collected.Has(Section::Machine))
    json[JsonKey(Section::Machine)] = Machine(inventory.machine.get(), inventory.osName);
  if (collected.Has(Section::Firmware))
    json[JsonKey(Section::Firmware)] = Firmware(inventory.firmware);
  if (collected.Has(Section::Monitors)) {
    // The outputs are written before the monitor devices, so an output's instanceId can be matched
    // to a device listed after it.
    json[JsonKey(Section::Monitors)] = Monitors(inventory);
    // The monitors section's second key: the monitor devices, which the outputs name by instance id.
    json["monitorDevices"] = MonitorDevices(inventory.monitorDevices);
  }
  if (collected.Has(Section::Devices))
    json[JsonKey(Section::Devices)] = Devices(inventory.devices);
  if (collected.Has(Section::Network))
    json[JsonKey(Section::Network)] = Network(inventory.network);
  if (collected.Has(Section::Storage))
    json[JsonKey(Section::Storage)] = Storage(inventory.storage);
  if (collected.Has(Section::Applications))
    json[JsonKey(Section::Applications)] = Applications(inventory.applications);
  if (collected.Has(Section::Recent))
    json[JsonKey(Section::Recent)] = DocumentCountsJson(inventory.recentDocuments);
  if (collected.Has(Section::Documents))
    json[JsonKey(Section::Documents)] = DocumentCountsJson(inventory.userDocuments);
  // "errors" is written only when some section failed. Each entry always has a message and a code,
  // the code being null when the failure has none.
  if (!inventory.errors.empty()) {
    Json errors = Json::object();
    for (const auto& [section, failure] : inventory.errors)
      errors[JsonKey(section)] = {{"message", failure.message},
                                  {"code", failure.hasCode ? Json(failure.CodeText()) : Json(nullptr)}};
    json["errors"] = errors;
  }
  // Two-space indent with ensure_ascii off writes UTF-8 directly. replace turns any invalid byte
  // into U+FFFD instead of throwing, and the appended line feed ends the document.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
