/*
 * Provides fresh inventory inputs on every call: small builders fill one record from their
 * arguments, and the Sample functions combine them into the lists a report test passes on.
 * SampleMachine returns a MachineInfo made with new, and that object holds the parts given to it,
 * so the caller deletes only the MachineInfo; everything else is returned by value. The values are
 * chosen to show ordering, missing fields, large sizes, damaged or absent EDID blocks and text
 * beyond ASCII.
 */
#pragma once
// Hand-made inventory parts for the tests of the reports: a machine, applications, monitor devices
// and the machine's own facts, with values that test the formats.

#include "host/inventory/Inventory.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace HostTests {

using Tavrin::Native::ApplicationScope;
using Tavrin::Native::DriveFacts;
using Tavrin::Native::DriveSpace;
using Tavrin::Native::DriveVolume;
using Tavrin::Native::EdidState;
using Tavrin::Native::IdentityFacts;
using Tavrin::Native::InstalledApplication;
using Tavrin::Native::JoinFacts;
using Tavrin::Native::MonitorDeviceFacts;
using Tavrin::Native::NetworkAdapterFacts;
using Tavrin::Native::RegistryView;
using Tavrin::Native::SmbiosFacts;
using Tavrin::Native::SmbiosVersion;
using Tavrin::Native::TimeZoneFacts;

// The same processors, memory and language values as the SampleFacts.h machine: one processor
// fully described, one with only a non-ASCII name, an unavailable frequency and a platform id.
inline MachineInfo* SampleMachine() {
  auto* processors = new CpuRegistryInfoCollection;
  auto* first = new _CpuRegistryInfo;
  first->ProcessorName = L"Intel(R) Core(TM) i7-8650U";
  first->Identifier = L"x86 Family 6 Model 142 Stepping 10";
  first->VendorId = L"GenuineIntel";
  first->Frequency = 2112;
  first->PlatformId = UnavailableNumber;
  processors->Add(first);
  auto* second = new _CpuRegistryInfo;
  second->ProcessorName = L"\x00DCn\x00EF"
                          L"c\x00F8"
                          L"d\x00E9 \x2713 CPU";
  second->Frequency = UnavailableNumber;
  second->PlatformId = 1;
  processors->Add(second);
  auto* system = new _CpuSystemInfo{};
  system->NumberOfProcessors = 2;
  system->ProcessorArchitecture = 9;
  return new MachineInfo(new CpuInfo(processors, system), new MemoryInfo(17179869184ULL),
                         new OSVersionInfo(L"Microsoft Windows 7 Professional Service Pack 1 (build 7601)"),
                         new PCTypeInfo(L"Laptop"), new LanguageInfo(0x409, 0x407, 0x40C, 0x410));
}

// Publisher and version default to empty, and every other field keeps the default of
// InstalledApplication, so a caller sets dates, sizes or views afterwards.
inline InstalledApplication App(const std::wstring& name, const std::wstring& publisher = L"",
                                const std::wstring& version = L"") {
  InstalledApplication application;
  application.name = name;
  application.publisher = publisher;
  application.version = version;
  return application;
}

// A null name leaves userName at its default, for an account with no name, which is not the same
// as one named by an empty text.
inline ApplicationScope UserScope(const wchar_t* sid, const wchar_t* name,
                                  std::vector<InstalledApplication> applications) {
  ApplicationScope scope;
  scope.kind = ApplicationScope::User;
  scope.userSid = sid;
  // Only a non-null name is assigned.
  if (name)
    scope.userName = name;
  scope.applications = std::move(applications);
  return scope;
}

// The machine's applications, a named user's and those of a user whose account has no name here:
// dates, locations, sizes (one beyond 32 bits of kilobytes), views, texts beyond ASCII.
inline std::vector<ApplicationScope> SampleApplications() {
  // Zeta's size is 1234 × 1024 = 1263616 bytes, and its location keeps a trailing backslash; it is
  // the only entry with a registry view set.
  InstalledApplication zeta = App(L"zeta tool", L"Zeta Inc", L"2.0");
  zeta.installDate = "2023-05-01";
  zeta.installLocation = L"C:\\Program Files\\Zeta\\";
  zeta.estimatedSizeBytes = 1234ULL * 1024;
  zeta.view = RegistryView::Bits64;
  // Apart from its list, the first scope stays default-constructed. It lists zeta before Alpha, so
  // the output shows whether and how the report orders names.
  std::vector<ApplicationScope> scopes(1);
  scopes[0].applications = {zeta, App(L"Alpha")};
  InstalledApplication beta = App(L"beta \x2713", L"B\x00F6hm GmbH", L"1.0");
  beta.installDate = "2013-01-15";
  // 4294967295 × 1024 = 4398046510080 bytes: the largest kilobyte count that fits in 32 bits,
  // whose byte count no longer fits in 32 bits.
  beta.estimatedSizeBytes = 0xFFFFFFFFULL * 1024;
  InstalledApplication alpha = App(L"Alpha");
  // An explicit size of zero, unlike the machine's Alpha, which sets none; the two entries with
  // the same name differ only there and in their scope.
  alpha.estimatedSizeBytes = 0;
  scopes.push_back(UserScope(L"S-1-5-21-1-2-3-1001", L"PC-042\\bea", {beta}));
  scopes.push_back(UserScope(L"S-1-5-21-1-2-3-1002", nullptr, {alpha}));
  return scopes;
}

// The EDID facts default to empty, for devices whose block is invalid or missing; std::nullopt
// stands for a device with no description.
inline MonitorDeviceFacts MonitorDevice(const wchar_t* instanceId, std::optional<std::wstring> description,
                                        EdidState state, Tavrin::Native::EdidFacts edid = {}) {
  MonitorDeviceFacts device;
  device.instanceId = instanceId;
  device.description = std::move(description);
  device.edidState = state;
  device.edid = std::move(edid);
  return device;
}

// The facts of a sound block with these texts and numbers; no date.
inline Tavrin::Native::EdidFacts SoundEdid(const char* maker, std::uint16_t productCode,
                                           std::uint32_t serialNumber, const char* serial, const char* name) {
  Tavrin::Native::EdidFacts edid;
  edid.blockValid = true;
  edid.manufacturerId = maker;
  edid.productCode = productCode;
  edid.serialNumber = serialNumber;
  edid.serial = serial;
  edid.name = name;
  return edid;
}

// Monitor devices of every kind: a monitor's whole EDID, a panel's model year and numeric serial
// with a byte that is no text, a damaged block, and none (a tab in the description).
inline std::vector<MonitorDeviceFacts> SampleMonitorDevices() {
  // The Dell product code matches the DEL4093 in its instance id, and this block alone carries a
  // week and year of manufacture.
  Tavrin::Native::EdidFacts dell = SoundEdid("DEL", 0x4093, 0x4C4B3842, "7MT0186N1CXL", "DELL P2414H");
  dell.week = 12;
  dell.year = 2016;
  // The panel's numeric serial equals its serial text, and it carries a model year instead of a
  // manufacture week and year.
  Tavrin::Native::EdidFacts panel = SoundEdid("AUO", 0x003D, 119459, "119459", "B140 \xEF\xBF\xBD");
  panel.modelYear = 2019;
  // The last two devices pass no EDID, so their facts stay empty: one also has no description and
  // an invalid block, and the other has a missing block.
  return {
      MonitorDevice(L"DISPLAY\\DEL4093\\5&2b0e5c3&0&UID4352", L"Dell P2414H (DisplayPort)", EdidState::Valid,
                    dell),
      MonitorDevice(L"DISPLAY\\AUO403D\\4&1b2c3d&0&UID265988", L"Generic PnP Monitor", EdidState::Valid,
                    panel),
      MonitorDevice(L"ROOT\\TAVRINMONITOR\\0000", std::nullopt, EdidState::Invalid),
      MonitorDevice(L"DISPLAY\\DEFAULT_MONITOR\\0000&0000", L"Generic Non-PnP\tMonitor", EdidState::Missing)};
}

// Identity, firmware, adapters and drives hold the same values as their namesakes in
// SampleFacts.h, written with the names brought in above.
inline IdentityFacts SampleIdentity() {
  IdentityFacts identity;
  identity.netBiosName = L"PC-042";
  identity.dnsHostName = L"pc-042";
  identity.dnsDomain = L"corp.example.com";
  identity.join = JoinFacts{JoinFacts::Domain, L"CORP"};
  identity.userName = L"alice";
  identity.userDomain = L"CORP";
  identity.installDate = 1273900154; // 2010-05-15 05:09:14 UTC
  identity.bootTime = 1700000000;    // 2023-11-14 22:13:20 UTC
  identity.timeZone = TimeZoneFacts{L"W. Europe Standard Time", -60, -120};
  return identity;
}

inline SmbiosFacts SampleFirmware() {
  SmbiosFacts firmware;
  firmware.version = SmbiosVersion{3, 2};
  firmware.biosVendor = "American Megatrends Inc.";
  firmware.biosVersion = "F.12";
  firmware.biosReleaseDate = "04/01/2014";
  firmware.biosReleaseDateIso = "2014-04-01";
  firmware.systemManufacturer = "HP";
  firmware.systemProductName = "HP EliteBook 840 G5";
  firmware.systemSerialNumber = "5CG1234XYZ";
  firmware.systemUuid = "4C4C4544-0035-3010-8048-B4C04F564E32";
  firmware.boardManufacturer = "HP";
  firmware.chassisType = 10;
  firmware.chassisTypeName = "Notebook";
  firmware.notebookChassis = true;
  return firmware;
}

inline std::vector<NetworkAdapterFacts> SampleAdapters() {
  NetworkAdapterFacts ethernet;
  ethernet.friendlyName = L"Ethernet 2";
  ethernet.description = L"Intel(R) Ethernet Connection I219-V";
  ethernet.type = 6;
  ethernet.macAddress = L"02:FC:00:00:00:01";
  ethernet.ipv4Addresses = {{L"192.0.2.2", 24}, {L"198.51.100.7", 32}};
  ethernet.ipv6Addresses = {{L"fe80::fc:ff:fe00:1", 64}};
  ethernet.gateways = {L"192.0.2.1", L"fe80::1"};
  ethernet.dhcpEnabled = true;
  ethernet.status = 1;
  NetworkAdapterFacts tunnel;
  tunnel.friendlyName = L"Teredo";
  tunnel.description = L"Teredo Tunneling Pseudo-Interface";
  tunnel.type = 131;
  tunnel.status = 2;
  return {ethernet, tunnel};
}

inline std::vector<DriveFacts> SampleDrives() {
  DriveFacts system;
  system.letter = L'C';
  system.type = DRIVE_FIXED;
  system.volume = DriveVolume{L"NTFS", L"System", 0x1234ABCD};
  system.space = DriveSpace{500107862016ULL, 123456789012ULL};
  DriveFacts disc;
  disc.letter = L'D';
  disc.type = DRIVE_CDROM;
  disc.volumeError = ERROR_NOT_READY;
  disc.spaceError = ERROR_NOT_READY;
  DriveFacts share;
  share.letter = L'Z';
  share.type = DRIVE_REMOTE;
  share.volume = DriveVolume{L"NTFS", L"", 0};
  share.spaceError = ERROR_ACCESS_DENIED;
  return {system, disc, share};
}

} // namespace HostTests
