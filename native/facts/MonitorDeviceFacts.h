#pragma once
// The present devices of the Monitor setup class, each with its instance id, its name and the
// facts of the EDID block its device key keeps (the value "EDID" of the device's
// "Device Parameters" key, which the system writes as REG_BINARY from what the monitor sends).

#include "native/formats/Edid.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

class NRegistryValue;

// What a monitor device's EDID value gave.
enum class EdidState {
  Valid,   // a REG_BINARY value holding a sound base block: its facts are read
  Invalid, // a value that holds no sound block: another type than REG_BINARY (whatever its bytes),
           // too short (also empty), a wrong header or a bad checksum
  Missing, // no value to read: the device key does not open, holds no "EDID" value, or the value
           // cannot be read
};

// "valid", "invalid", "missing": the reports' words for the state.
const char* EdidStateName(EdidState state);

struct MonitorDeviceFacts {
  std::wstring instanceId; // "DISPLAY\DEL4093\5&2B0E5C3&0&UID4352"
  // The device's friendly name, else its description ("Dell U2415 (DisplayPort)"); unavailable
  // when it has neither.
  std::optional<std::wstring> description;
  EdidState edidState = EdidState::Missing;
  EdidFacts edid; // every fact unavailable unless edidState is Valid
};

// The EDID facts of a value read from a device key: a REG_BINARY value goes to ParseEdid, which
// makes it Valid or Invalid; a value of any other type is Invalid, and its bytes are not read.
EdidState ReadEdidValue(const NRegistryValue& value, EdidFacts& facts);

// Every present device of the Monitor class (SetupDiGetClassDevsW, DIGCF_PRESENT), in the set's
// order. poll (when not empty) is called once for each device, before it is read; it cancels by
// throwing, and its exception passes on unchanged after the device set is destroyed. No monitor
// device gives an empty list; a device set that cannot be built or walked, or an instance id that
// cannot be read, throws SetupApiException.
std::vector<MonitorDeviceFacts> ReadMonitorDevices(const std::function<void()>& poll);

} // namespace Native
} // namespace Tavrin
