/*
 * Lists the present devices of every setup class through the SetupAPI wrappers and keeps one
 * DeviceInfo per device, with its instance ID, class name and a description. Initialize builds the
 * list, or the first count or list request does; Refresh rebuilds it, and after Shutdown empties
 * it the next request lists again.
 */
#include "host/HostDeviceManager.h"

#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

#include <cfgmgr32.h>

using Tavrin::Native::NDiDevice;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRefPtr;

namespace {

std::wstring TextProperty(NDiDevice& device, DWORD property) {
  wchar_t text[512] = L"";
  // The size passed leaves the last slot unused, and it is then set to a terminator, so a value
  // stored without one still ends inside the array; a missing or too-long property gives an empty
  // text.
  if (!SetupDiGetDeviceRegistryPropertyW(device.SetHandle(), device.Data(), property, nullptr,
                                         reinterpret_cast<BYTE*>(text), sizeof(text) - sizeof(wchar_t),
                                         nullptr))
    return std::wstring();
  text[511] = L'\0';
  return text;
}

std::wstring InstanceId(NDiDevice& device) {
  wchar_t id[MAX_DEVICE_ID_LEN] = L"";
  if (!SetupDiGetDeviceInstanceIdW(device.SetHandle(), device.Data(), id, MAX_DEVICE_ID_LEN, nullptr))
    return std::wstring();
  return id;
}

} // namespace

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
  // Cleared first so repeated refreshes do not add the same devices twice.
  devices.clear();
  NRefPtr<NDiDevices> present(new NDiDevices(nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT, nullptr, nullptr));
  for (DWORD index = 0;; ++index) {
    NRefPtr<NDiDevice> device = present->Device(index);
    // Device answers null past the last index, which ends the walk.
    if (device.IsNull())
      break;
    std::wstring description = TextProperty(*device, SPDRP_FRIENDLYNAME);
    if (description.empty())
      description = TextProperty(*device, SPDRP_DEVICEDESC);
    devices.emplace_back(new DeviceInfo(InstanceId(*device).c_str(),
                                        TextProperty(*device, SPDRP_CLASS).c_str(), description.c_str()));
  }
  listed = true;
}

unsigned long HostDeviceManager::GetDeviceCount() {
  if (!listed)
    Refresh();
  return static_cast<unsigned long>(devices.size());
}

void HostDeviceManager::SetPCType(PCTypeInfo* kind) { pcType.reset(kind); }

std::list<DeviceInfo*> HostDeviceManager::GetConnectedDevices() {
  if (!listed)
    Refresh();
  // The pointers come from the manager's own list, which the next Refresh or Shutdown clears.
  std::list<DeviceInfo*> connected;
  for (const auto& device : devices)
    connected.push_back(device.get());
  return connected;
}
