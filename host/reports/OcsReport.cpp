#include "host/reports/OcsReport.h"

#include "host/inventory/Inventory.h"
#include "host/reports/AddressMasks.h"
#include "host/reports/DeviceKinds.h"
#include "host/reports/FactTexts.h"
#include "host/reports/XmlWriter.h"
#include "native/facts/DriveText.h"
#include "native/facts/NetworkText.h"
#include "native/text/Utf8.h"

#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

using Tavrin::Native::ApplicationScope;
using Tavrin::Native::InstalledApplication;
using Tavrin::Native::NetworkAdapterFacts;
using Tavrin::Native::NetworkAddress;

namespace {

// Every section's bit: the server rewrites a section only when its bit is set.
constexpr unsigned long long EverySectionChanged = 4194303;
// The server drops an application whose name, publisher or version is longer than its column.
constexpr std::size_t SoftwareColumnCharacters = 255;
// The server's int columns.
constexpr unsigned long long LargestInt = 2147483647;

std::optional<unsigned long long> Reading(uint32_t value) {
  if (value == UnavailableNumber)
    return std::nullopt;
  return value;
}

void Number(XmlWriter& xml, const char* name, std::optional<unsigned long long> value) {
  if (value && *value <= LargestInt)
    xml.Number(name, *value);
}

// The system's own architecture (GetNativeSystemInfo's), as OCS names it.
std::optional<std::string> ArchitectureName(unsigned short code) {
  switch (code) {
  case PROCESSOR_ARCHITECTURE_INTEL:
    return "x86";
  case PROCESSOR_ARCHITECTURE_ARM:
    return "ARM";
  case PROCESSOR_ARCHITECTURE_IA64:
    return "IA64";
  case PROCESSOR_ARCHITECTURE_AMD64:
    return "x64";
  case 12: // PROCESSOR_ARCHITECTURE_ARM64
    return "ARM64";
  default:
    return std::nullopt;
  }
}

// Without regard to case, as Windows compares instance ids.
bool Contains(const std::wstring& text, const wchar_t* part) {
  std::wstring upper = text;
  for (wchar_t& character : upper)
    character = static_cast<wchar_t>(std::towupper(character));
  return upper.find(part) != std::wstring::npos;
}

// The first IPv4 address of the first adapter that has one, with that adapter.
const NetworkAdapterFacts* FirstIpv4Adapter(const std::vector<NetworkAdapterFacts>& adapters) {
  for (const NetworkAdapterFacts& adapter : adapters)
    if (!adapter.ipv4Addresses.empty())
      return &adapter;
  return nullptr;
}

void Hardware(XmlWriter& xml, const Inventory& inventory) {
  const SectionSet collected = inventory.collected;
  xml.Open("HARDWARE");
  if (collected.Has(Section::Identity)) {
    const Tavrin::Native::IdentityFacts& identity = inventory.identity;
    xml.Text("NAME", identity.netBiosName);
    xml.Text("WORKGROUP", MembershipName(identity));
    xml.Text("USERDOMAIN", identity.userDomain);
    xml.Text("USERID", identity.userName);
  }
  if (collected.Has(Section::Machine)) {
    xml.Text("OSNAME", inventory.osName);
    if (const auto& os = inventory.osProduct) {
      xml.Text("OSVERSION", KernelVersionText(*os));
      xml.Text("OSCOMMENTS", os->csdVersion);
      xml.Text("ARCH", ArchitectureName(os->processorArchitecture));
    }
  }
  const MachineInfo* machine = inventory.machine.get();
  if (collected.Has(Section::Machine) && machine) {
    if (const CpuInfo* cpu = machine->Cpu()) {
      const CpuRegistryInfoCollection& processors = cpu->Processors();
      if (!processors.empty() && processors.front()) {
        xml.Text("PROCESSORT", processors.front()->ProcessorName.Str());
        Number(xml, "PROCESSORS", Reading(processors.front()->Frequency));
      }
      Number(xml, "PROCESSORN", Reading(cpu->System().NumberOfProcessors));
    }
    if (const MemoryInfo* memory = machine->Memory())
      Number(xml, "MEMORY", memory->TotalPhysicalBytes() / BytesPerMegabyte);
  }
  if (collected.Has(Section::Network))
    if (const NetworkAdapterFacts* adapter = FirstIpv4Adapter(inventory.network)) {
      xml.Text("IPADDR", adapter->ipv4Addresses.front().address);
      xml.Text("DEFAULTGATEWAY", FirstIpv4Gateway(*adapter));
    }
  if (collected.Has(Section::Firmware))
    xml.Text("UUID", inventory.firmware.systemUuid);
  xml.Number("CHECKSUM", EverySectionChanged);
  xml.Close("HARDWARE");
}

void Bios(XmlWriter& xml, const Tavrin::Native::SmbiosFacts& firmware) {
  xml.Open("BIOS");
  xml.Text("SMANUFACTURER", firmware.systemManufacturer);
  xml.Text("SMODEL", firmware.systemProductName);
  xml.Text("SSN", firmware.systemSerialNumber);
  xml.Text("TYPE", firmware.chassisTypeName);
  xml.Text("BMANUFACTURER", firmware.biosVendor);
  xml.Text("BVERSION", firmware.biosVersion);
  xml.Text("BDATE", firmware.biosReleaseDate);
  xml.Text("MMANUFACTURER", firmware.boardManufacturer);
  xml.Text("MMODEL", firmware.boardProduct);
  xml.Close("BIOS");
}

void Processors(XmlWriter& xml, const Inventory& inventory) {
  const CpuInfo* cpu = inventory.machine ? inventory.machine->Cpu() : nullptr;
  if (!cpu)
    return;
  const auto architecture =
      inventory.osProduct ? ArchitectureName(inventory.osProduct->processorArchitecture) : std::nullopt;
  for (const _CpuRegistryInfo* processor : cpu->Processors()) {
    if (!processor)
      continue;
    xml.Open("CPUS");
    xml.Text("MANUFACTURER", processor->VendorId.Str());
    xml.Text("TYPE", processor->ProcessorName.Str());
    Number(xml, "SPEED", Reading(processor->Frequency));
    xml.Text("CPUARCH", architecture);
    xml.Close("CPUS");
  }
}

// The provider knows the total, not the modules: one element that says so.
void Memory(XmlWriter& xml, const Inventory& inventory) {
  const MemoryInfo* memory = inventory.machine ? inventory.machine->Memory() : nullptr;
  if (!memory)
    return;
  const unsigned long long megabytes = memory->TotalPhysicalBytes() / BytesPerMegabyte;
  if (megabytes > LargestInt)
    return;
  xml.Open("MEMORIES");
  xml.Text("CAPTION", std::string("Total physical memory"));
  xml.Number("CAPACITY", megabytes);
  xml.Close("MEMORIES");
}

void Monitors(XmlWriter& xml, const std::vector<Tavrin::Native::MonitorDeviceFacts>& devices) {
  for (const Tavrin::Native::MonitorDeviceFacts& device : devices) {
    xml.Open("MONITORS");
    xml.Text("MANUFACTURER", device.edid.manufacturerId);
    if (device.edid.name)
      xml.Text("CAPTION", *device.edid.name);
    else
      xml.Text("CAPTION", device.description);
    xml.Text("DESCRIPTION", device.description);
    xml.Text("SERIAL", device.edid.serial);
    xml.Close("MONITORS");
  }
}

std::vector<const DeviceInfo*> OfClass(const DeviceCollection& devices, const wchar_t* setupClass) {
  std::vector<const DeviceInfo*> found;
  for (const DeviceInfo* device : devices.Devices)
    if (device && IsOfClass(*device, setupClass))
      found.push_back(device);
  return found;
}

// The display adapters. The outputs' resolution is the adapter's only when there is one adapter and
// one output: otherwise which output an adapter drives is not known here.
void Videos(XmlWriter& xml, const Inventory& inventory) {
  const std::vector<const DeviceInfo*> adapters = OfClass(inventory.devices, L"Display");
  const MonitorCollection& outputs = inventory.monitors;
  std::optional<std::string> resolution;
  if (adapters.size() == 1 && inventory.collected.Has(Section::Monitors) && outputs.GetCount() == 1 &&
      outputs.GetAt(0)->Has(Monitor::WidthRead | Monitor::HeightRead))
    resolution =
        std::to_string(outputs.GetAt(0)->Width()) + " x " + std::to_string(outputs.GetAt(0)->Height());
  for (const DeviceInfo* adapter : adapters) {
    xml.Open("VIDEOS");
    xml.Text("NAME", adapter->Description().Str());
    xml.Text("RESOLUTION", resolution);
    xml.Close("VIDEOS");
  }
}

void Inputs(XmlWriter& xml, const DeviceCollection& devices) {
  for (const DeviceKind& kind : InputKinds)
    for (const DeviceInfo* device : OfClass(devices, kind.setupClass)) {
      xml.Open("INPUTS");
      xml.Text("TYPE", std::string(kind.type));
      xml.Text("CAPTION", device->Description().Str());
      xml.Close("INPUTS");
    }
}

// The controllers of disks, cards and buses. Of the USB class, which also holds hubs and devices on
// the bus (instance ids "USB\..."), the controllers are the ones found on another bus.
void Controllers(XmlWriter& xml, const DeviceCollection& devices) {
  for (const DeviceKind& kind : ControllerKinds)
    for (const DeviceInfo* device : OfClass(devices, kind.setupClass)) {
      if (StartsWithNoCase(device->InstanceId().Str(), L"USB\\"))
        continue;
      xml.Open("CONTROLLERS");
      xml.Text("NAME", device->Description().Str());
      xml.Text("TYPE", std::string(kind.type));
      xml.Close("CONTROLLERS");
    }
}

// The first device on the USB bus with a vendor id (hubs of the controllers have none).
void UsbDevice(XmlWriter& xml, const DeviceCollection& devices) {
  for (const DeviceInfo* device : devices.Devices)
    if (device && IsUsbDevice(*device)) {
      xml.Open("USBDEVICES");
      xml.Text("DESCRIPTION", device->Description().Str());
      xml.Text("INTERFACE", std::string("USB"));
      xml.Close("USBDEVICES");
      return;
    }
}

// The first battery of the Battery class, which also holds the AC adapter (ACPI0003) and the
// system's composite battery, the sum of the others.
void Battery(XmlWriter& xml, const DeviceCollection& devices) {
  for (const DeviceInfo* device : OfClass(devices, L"Battery")) {
    const std::wstring& id = device->InstanceId().Str();
    if (StartsWithNoCase(id, L"ACPI\\ACPI0003") || Contains(id, L"COMPOSITEBATTERY"))
      continue;
    xml.Open("BATTERIES");
    xml.Text("NAME", device->Description().Str());
    xml.Close("BATTERIES");
    return;
  }
}

// "2023-05-06" as the server reads dates, "2023/05/06".
std::string SlashedDate(std::string isoDate) {
  for (char& character : isoDate)
    if (character == '-')
      character = '/';
  return isoDate;
}

void Softwares(XmlWriter& xml, const std::vector<ApplicationScope>& scopes) {
  for (const ApplicationScope& scope : scopes)
    for (const InstalledApplication& application : scope.applications) {
      // The server keeps no application without a name: one whose name holds nothing XML can carry
      // is left out rather than sent nameless.
      if (XmlText(application.name, 1).empty())
        continue;
      xml.Open("SOFTWARES");
      xml.Text("NAME", application.name, SoftwareColumnCharacters);
      xml.Text("PUBLISHER", application.publisher, SoftwareColumnCharacters);
      xml.Text("VERSION", application.version, SoftwareColumnCharacters);
      xml.Text("FOLDER", application.installLocation);
      if (application.installDate)
        xml.Text("INSTALLDATE", SlashedDate(*application.installDate));
      Number(xml, "FILESIZE", application.estimatedSizeBytes);
      // The machine's view tells 32-bit installers from 64-bit ones; a user's key has one view.
      if (scope.kind == ApplicationScope::Machine)
        xml.Number("BITSWIDTH", application.view == Tavrin::Native::RegistryView::Bits64 ? 64 : 32);
      xml.Close("SOFTWARES");
    }
}

// The mask and the subnet of an IPv4 address with its prefix length, when both are sound.
void Ipv4Subnet(XmlWriter& xml, const NetworkAddress& address) {
  const auto prefix = PrefixLength(address, false);
  if (!prefix)
    return;
  const auto mask = Ipv4MaskText(*prefix);
  const auto subnet = Ipv4SubnetText(ToUtf8(address.address), *prefix);
  if (!mask || !subnet)
    return;
  xml.Text("IPMASK", *mask);
  xml.Text("IPSUBNET", *subnet);
}

// "Up" and "Down" as OCS writes them; the system's other states by their names.
std::wstring AdapterStatus(unsigned long status) {
  switch (status) {
  case 1:
    return L"Up";
  case 2:
    return L"Down";
  default:
    return Tavrin::Native::NetworkAdapterStatusName(status);
  }
}

// One element per IPv4 address of an adapter (as OCS agents send them, each with the adapter's
// facts), one for an adapter without.
void Networks(XmlWriter& xml, const std::vector<NetworkAdapterFacts>& adapters) {
  for (const NetworkAdapterFacts& adapter : adapters) {
    const std::vector<NetworkAddress> none(1);
    const std::vector<NetworkAddress>& addresses =
        adapter.ipv4Addresses.empty() ? none : adapter.ipv4Addresses;
    for (const NetworkAddress& address : addresses) {
      xml.Open("NETWORKS");
      xml.Text("DESCRIPTION", adapter.description);
      xml.Text("TYPE", Tavrin::Native::NetworkAdapterTypeName(adapter.type));
      xml.Text("MACADDR", adapter.macAddress);
      xml.Text("STATUS", AdapterStatus(adapter.status));
      if (!address.address.empty()) {
        xml.Text("IPADDRESS", address.address);
        Ipv4Subnet(xml, address);
        xml.Text("IPGATEWAY", FirstIpv4Gateway(adapter));
      }
      xml.Close("NETWORKS");
    }
  }
}

// The drive types as OCS names them; the system's names for the others.
std::wstring DriveType(unsigned int type) {
  switch (type) {
  case DRIVE_REMOVABLE:
    return L"Removable Drive";
  case DRIVE_FIXED:
    return L"Hard Drive";
  case DRIVE_REMOTE:
    return L"Network Drive";
  case DRIVE_CDROM:
    return L"CD-Rom Drive";
  case DRIVE_RAMDISK:
    return L"RAM Disk";
  default:
    return Tavrin::Native::DriveTypeName(type);
  }
}

void Drives(XmlWriter& xml, const std::vector<Tavrin::Native::DriveFacts>& drives) {
  for (const Tavrin::Native::DriveFacts& drive : drives) {
    xml.Open("DRIVES");
    xml.Text("LETTER", std::wstring(1, drive.letter) + L":");
    xml.Text("TYPE", DriveType(drive.type));
    if (drive.volume) {
      xml.Text("FILESYSTEM", drive.volume->fileSystem);
      xml.Text("VOLUMN", drive.volume->label);
    }
    if (drive.space) {
      Number(xml, "TOTAL", drive.space->totalBytes / BytesPerMegabyte);
      Number(xml, "FREE", drive.space->freeBytes / BytesPerMegabyte);
    }
    xml.Close("DRIVES");
  }
}

} // namespace

std::string OcsReport(const Inventory& inventory, const std::string& deviceId) {
  const SectionSet collected = inventory.collected;
  XmlWriter xml;
  xml.Open("REQUEST");
  xml.Text("DEVICEID", deviceId);
  xml.Text("QUERY", std::string("INVENTORY"));
  xml.Open("CONTENT");
  Hardware(xml, inventory);
  if (collected.Has(Section::Firmware))
    Bios(xml, inventory.firmware);
  if (collected.Has(Section::Machine)) {
    Processors(xml, inventory);
    Memory(xml, inventory);
  }
  if (collected.Has(Section::Monitors))
    Monitors(xml, inventory.monitorDevices);
  if (collected.Has(Section::Devices)) {
    Videos(xml, inventory);
    Inputs(xml, inventory.devices);
    Controllers(xml, inventory.devices);
    UsbDevice(xml, inventory.devices);
    Battery(xml, inventory.devices);
  }
  if (collected.Has(Section::Applications))
    Softwares(xml, inventory.applications);
  if (collected.Has(Section::Network))
    Networks(xml, inventory.network);
  if (collected.Has(Section::Storage))
    Drives(xml, inventory.storage);
  xml.Close("CONTENT");
  xml.Close("REQUEST");
  return xml.Document();
}
