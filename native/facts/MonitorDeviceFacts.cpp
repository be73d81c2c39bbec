/*
 * Collects the present Monitor-class devices into MonitorDeviceFacts. ReadMonitorDevices walks the
 * device set and calls poll before each device. For each one, ReadMonitorDevice reads the instance
 * id and a name, and passes the "EDID" value of the device's global key, when there is one, to
 * ReadEdidValue. Without the key or the value, the state stays Missing, its default.
 */
#include "native/facts/MonitorDeviceFacts.h"

#include "native/hardware/SetupClassGuids.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

namespace Tavrin {
namespace Native {

namespace {

const wchar_t EdidValue[] = L"EDID";

std::optional<std::wstring> Description(NDiDevice& device) {
  // The friendly name is tried first and the device description second; the first non-empty one
  // wins, so a device that has only a description is named by it.
  for (const DWORD property : {DWORD{SPDRP_FRIENDLYNAME}, DWORD{SPDRP_DEVICEDESC}}) {
    std::wstring text = device.GetPropertyString(property);
    if (!text.empty())
      return text;
  }
  return std::nullopt;
}

MonitorDeviceFacts ReadMonitorDevice(NDiDevice& device) {
  MonitorDeviceFacts facts;
  facts.instanceId = device.InstanceId();
  facts.description = Description(device);
  const NRegistryKey key(device.OpenDeviceKey(KEY_READ, DICS_FLAG_GLOBAL, 0));
  NRegistryValue value;
  if (key.IsOpen() && key.QueryValue(EdidValue, value))
    facts.edidState = ReadEdidValue(value, facts.edid);
  return facts;
}

} // namespace

const char* EdidStateName(EdidState state) {
  switch (state) {
  case EdidState::Valid:
    return "valid";
  case EdidState::Invalid:
    return "invalid";
  case EdidState::Missing:
    return "missing";
  }
  return "";
}

EdidState ReadEdidValue(const NRegistryValue& value, EdidFacts& facts) {
  // A value of another type is never parsed; it gets default facts.
  facts = value.Type() == REG_BINARY ? ParseEdid(value.Data(), value.Size()) : EdidFacts();
  return facts.blockValid ? EdidState::Valid : EdidState::Invalid;
}

std::vector<MonitorDeviceFacts> ReadMonitorDevices(const std::function<void()>& poll) {
  const NRefPtr<NDiDevices> set(new NDiDevices(&SetupClass::Monitor, DIGCF_PRESENT, nullptr, nullptr));
  std::vector<MonitorDeviceFacts> devices;
  for (const NRefPtr<NDiDevice>& device : set->Devices()) {
    if (poll)
      poll();
    devices.push_back(ReadMonitorDevice(*device));
  }
  return devices;
}

} // namespace Native
} // namespace Tavrin
