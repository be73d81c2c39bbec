#pragma once
// The devices fleet servers list apart from the others, picked by setup class (and USB devices by
// their instance id), with the words the OCS format gives each kind. Setup class names and
// instance ids compare without regard to case, as Windows compares them.

#include "model/DeviceInfo.h"

#include <array>
#include <cstddef>
#include <string>

// A setup class and the word for its devices.
struct DeviceKind {
  const wchar_t* setupClass;
  const char* type;
};

// Keyboards, then pointing devices.
extern const std::array<DeviceKind, 2> InputKinds;
// The controllers of disks, cards and buses. The USB class also holds hubs and devices on the bus.
extern const std::array<DeviceKind, 6> ControllerKinds;

bool IsOfClass(const DeviceInfo& device, const wchar_t* setupClass);
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix);

// A device on the USB bus with a vendor id (an instance id "USB\VID_..."; the controllers' hubs
// have none).
bool IsUsbDevice(const DeviceInfo& device);

// The kind of the device's setup class; null when it is none of them.
template <std::size_t Count>
const DeviceKind* KindOf(const DeviceInfo& device, const std::array<DeviceKind, Count>& kinds) {
  for (const DeviceKind& kind : kinds)
    if (IsOfClass(device, kind.setupClass))
      return &kind;
  return nullptr;
}
