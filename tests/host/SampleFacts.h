/*
 * Builds fixed inputs for the report tests, and each function builds a fresh value on every call.
 * SampleMachine allocates every part with new and returns the MachineInfo as a raw pointer, which
 * the caller deletes; the other functions return plain values. The facts put ordinary values
 * beside the cases a report must handle: markers for unread numbers, empty address lists, drives
 * whose reads failed and texts beyond ASCII.
 */
#pragma once
// Hand-made facts the tests of the reports share: a machine with two processors, the identity of
// a domain member, the firmware of a notebook, an Ethernet adapter and a tunnel, three drives
// (one that cannot be read), and the facts of a sound EDID block.

#include "model/MachineInfo.h"
#include "native/facts/DriveFacts.h"
#include "native/facts/IdentityFacts.h"
#include "native/facts/NetworkAdapterFacts.h"
#include "native/formats/Edid.h"
#include "native/formats/SmbiosTable.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace HostTests {

// The first processor has every registry text and a frequency, but its platform id is
// UnavailableNumber. The second has only a name of characters beyond ASCII, no identifier or
// vendor, an unavailable frequency and a platform id of 1. So each field appears both present and
// absent.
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
  // Memory is 17179869184 bytes, that is 16 × 1024³. The four language values are distinct, so a
  // report that swaps any two of them shows it.
  return new MachineInfo(new CpuInfo(processors, system), new MemoryInfo(17179869184ULL),
                         new OSVersionInfo(L"Microsoft Windows 7 Professional Service Pack 1 (build 7601)"),
                         new PCTypeInfo(L"Laptop"), new LanguageInfo(0x409, 0x407, 0x40C, 0x410));
}

// A domain member whose NetBIOS and DNS host names differ only in case, with the logged-on user in
// the same domain as the join.
inline Tavrin::Native::IdentityFacts SampleIdentity() {
  Tavrin::Native::IdentityFacts identity;
  identity.netBiosName = L"PC-042";
  identity.dnsHostName = L"pc-042";
  identity.dnsDomain = L"corp.example.com";
  identity.join = Tavrin::Native::JoinFacts{Tavrin::Native::JoinFacts::Domain, L"CORP"};
  identity.userName = L"alice";
  identity.userDomain = L"CORP";
  identity.installDate = 1273900154; // 2010-05-15 05:09:14 UTC
  identity.bootTime = 1700000000;    // 2023-11-14 22:13:20 UTC
  identity.timeZone = Tavrin::Native::TimeZoneFacts{L"W. Europe Standard Time", -60, -120};
  return identity;
}

// The BIOS release date is given both as the firmware's own text and in ISO form, and the two
// agree; the chassis type, its name and the notebook flag are set together.
inline Tavrin::Native::SmbiosFacts SampleFirmware() {
  Tavrin::Native::SmbiosFacts firmware;
  firmware.version = Tavrin::Native::SmbiosVersion{3, 2};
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

// The Ethernet adapter has two IPv4 addresses with different prefix lengths, one IPv6 address and
// a gateway of each family. The tunnel sets only names, type and status, so its MAC and address
// lists keep their defaults.
inline std::vector<Tavrin::Native::NetworkAdapterFacts> SampleAdapters() {
  Tavrin::Native::NetworkAdapterFacts ethernet;
  ethernet.friendlyName = L"Ethernet 2";
  ethernet.description = L"Intel(R) Ethernet Connection I219-V";
  ethernet.type = 6;
  ethernet.macAddress = L"02:FC:00:00:00:01";
  ethernet.ipv4Addresses = {{L"192.0.2.2", 24}, {L"198.51.100.7", 32}};
  ethernet.ipv6Addresses = {{L"fe80::fc:ff:fe00:1", 64}};
  ethernet.gateways = {L"192.0.2.1", L"fe80::1"};
  ethernet.dhcpEnabled = true;
  ethernet.status = 1;
  Tavrin::Native::NetworkAdapterFacts tunnel;
  tunnel.friendlyName = L"Teredo";
  tunnel.description = L"Teredo Tunneling Pseudo-Interface";
  tunnel.type = 131;
  tunnel.status = 2;
  return {ethernet, tunnel};
}

// C has both volume and space read. D has neither and records the same error for both. Z has its
// volume read with an empty label and a serial of 0, while its space was refused.
inline std::vector<Tavrin::Native::DriveFacts> SampleDrives() {
  Tavrin::Native::DriveFacts system;
  system.letter = L'C';
  system.type = DRIVE_FIXED;
  system.volume = Tavrin::Native::DriveVolume{L"NTFS", L"System", 0x1234ABCD};
  system.space = Tavrin::Native::DriveSpace{500107862016ULL, 123456789012ULL};
  Tavrin::Native::DriveFacts disc;
  disc.letter = L'D';
  disc.type = DRIVE_CDROM;
  disc.volumeError = ERROR_NOT_READY;
  disc.spaceError = ERROR_NOT_READY;
  Tavrin::Native::DriveFacts share;
  share.letter = L'Z';
  share.type = DRIVE_REMOTE;
  share.volume = Tavrin::Native::DriveVolume{L"NTFS", L"", 0};
  share.spaceError = ERROR_ACCESS_DENIED;
  return {system, disc, share};
}

// Marks the block valid and fills only maker, product code, both serials and name; week, year and
// model year stay at their defaults for the caller to set.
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

} // namespace HostTests
