/*
 * Keeps the present devices as owned DeviceInfo objects, listed on first use or by Refresh, and
 * hands out raw pointers that stay valid until the next Refresh or Shutdown.
 */
#include "host/inventory/HostDeviceManager.h"

#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

using Tavrin::Native::NDiDevice;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRefPtr;

HostDeviceManager::~HostDeviceManager() { Shutdown(); }

bool HostDeviceManager::Initialize() {
  Refresh();
  return true;
}

void HostDeviceManager::Shutdown() {
  devices.clear();
  listed = false;
}

void HostDeviceManager::Refresh() {
  devices.clear();
  // The flags ask the Setup API for devices of every class that are present now.
  NRefPtr<NDiDevices> present(new NDiDevices(nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT, nullptr, nullptr));
  for (const NRefPtr<NDiDevice>& device : present->Devices()) {
    // The friendly name is preferred; a device without one is described by its device description.
    std::wstring description = device->GetPropertyString(SPDRP_FRIENDLYNAME);
    if (description.empty())
      description = device->GetPropertyString(SPDRP_DEVICEDESC);
    devices.emplace_back(new DeviceInfo(device->InstanceId().c_str(),
                                        device->GetPropertyString(SPDRP_CLASS).c_str(), description.c_str()));
  }
  listed = true;
}

unsigned long HostDeviceManager::GetDeviceCount() {
  // Counting and listing trigger one listing after construction or Shutdown; later calls reuse it
  // until Refresh.
  if (!listed)
    Refresh();
  return static_cast<unsigned long>(devices.size());
}

// Takes ownership of kind and frees the previous one; null clears it.
void HostDeviceManager::SetPCType(PCTypeInfo* kind) { pcType.reset(kind); }

std::list<DeviceInfo*> HostDeviceManager::GetConnectedDevices() {
  if (!listed)
    Refresh();
  std::list<DeviceInfo*> connected;
  for (const auto& device : devices)
    connected.push_back(device.get());
  return connected;
}
