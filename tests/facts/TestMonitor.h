#pragma once
// A device of the Monitor setup class registered in the test prefix for the length of a test
// (ROOT\TAVRINMONITOR\NNNN), whose device key ("Device Parameters") holds what the test writes
// there. Wine rewrites its own monitor devices (DISPLAY\...) at every process start, so an EDID is
// shown to a reader through a device of this kind. Removing the device removes its key.

#include "tests/support/TestDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

class TestMonitor : public TestDevice {
public:
  TestMonitor();

  // Writes the value "EDID" with exactly this type and these bytes, making the device key first
  // when the device has none yet.
  void SetEdid(unsigned long type, const std::vector<std::uint8_t>& bytes);
  // Writes another value into the device key, as SetEdid does.
  void SetDeviceValue(const wchar_t* name, unsigned long type, const std::vector<std::uint8_t>& bytes);
  // The device's description and friendly name (SPDRP_DEVICEDESC, SPDRP_FRIENDLYNAME).
  void SetDescription(const wchar_t* text);
  void SetFriendlyName(const wchar_t* text);
};

// The EDID block of a desktop monitor as its maker writes it: maker DEL, product code 0x4093,
// numeric serial 0x4C4B3842, serial number descriptor "7MT0186N1CXL", name descriptor
// "DELL P2414H", made in week 12 of 2016.
std::vector<std::uint8_t> DesktopMonitorEdid();

} // namespace TestSupport
