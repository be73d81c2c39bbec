#pragma once
// The desktop's display outputs and the monitor device each one shows. EnumDisplayDevicesW lists
// the adapters' outputs; each monitor an output shows is listed below it, and with
// EDD_GET_DEVICE_INTERFACE_NAME its DeviceID is the monitor device's interface path (Windows Vista
// on, and Wine), from which its device instance id follows.

#include <optional>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

struct DisplayOutputFacts {
  std::wstring adapterName; // "\\.\DISPLAY1"
  // The output's place on the desktop and its size, from its current settings (else those kept
  // in the registry); each unavailable when the settings do not mark it as set.
  std::optional<long> left, top;
  std::optional<unsigned long> width, height;
  // The device interface path of the output's active monitor:
  // "\\?\DISPLAY#DEL4093#5&2b0e5c3&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}". Unavailable
  // when no monitor of the output is active, or the system gives no path.
  std::optional<std::wstring> monitorInterface;
};

// The outputs attached to the desktop, in adapter order, mirroring pseudo-adapters left out: the
// outputs the provider's monitors describe, in the same order. No output gives an empty list.
std::vector<DisplayOutputFacts> ReadDisplayOutputs();

// The device instance id in a device interface path: "\\?\" and the id with its backslashes
// written as "#", then "#" and the interface class in braces, then perhaps a reference string
// ("\..."). Unavailable for a text of another shape (such as the "MONITOR\..." id that
// EnumDisplayDevicesW gives without the flag). The letters stay as the path has them: compare the
// id without regard to case.
std::optional<std::wstring> InstanceIdOfInterfacePath(const std::wstring& path);

} // namespace Native
} // namespace Tavrin
