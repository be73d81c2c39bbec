/*
 * Gives a test a monitor device to fill: SetEdid and SetDeviceValue open or create the device's
 * registry key through SetupAPI and write one value, while SetDescription and SetFriendlyName set
 * properties on the same Device(). Every failure throws std::runtime_error carrying the Win32
 * error, so a test stops at the step that failed.
 */
#include "tests/facts/TestMonitor.h"

#include "native/hardware/SetupClassGuids.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "tests/formats/EdidBuilder.h"

#include <stdexcept>

using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;

namespace TestSupport {

namespace {

[[noreturn]] void Fail(const char* what, DWORD error) {
  throw std::runtime_error(std::string("TestMonitor: ") + what + " failed, error " + std::to_string(error));
}

} // namespace

TestMonitor::TestMonitor()
    : TestDevice(Tavrin::Native::SetupClass::Monitor, L"TAVRINMONITOR", L"MONITOR\\TAVRIN0001") {}

void TestMonitor::SetEdid(unsigned long type, const std::vector<std::uint8_t>& bytes) {
  SetDeviceValue(L"EDID", type, bytes);
}

void TestMonitor::SetDeviceValue(const wchar_t* name, unsigned long type,
                                 const std::vector<std::uint8_t>& bytes) {
  // SetupDiCreateDevRegKeyW creates the hardware key when the device has none and opens it
  // otherwise, so values can be written one after another.
  NRegistryKey key(SetupDiCreateDevRegKeyW(Device().SetHandle(), Device().Data(), DICS_FLAG_GLOBAL, 0,
                                           DIREG_DEV, nullptr, nullptr));
  if (!key.IsOpen())
    Fail("making the device key", GetLastError());
  NRegistryValue value;
  // The type is passed as given and not checked against the bytes, so a test can store an EDID
  // under any registry type.
  value.Assign(type, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (!key.SetValue(name, value))
    Fail("writing a value of the device key", static_cast<DWORD>(key.LastError()));
}

void TestMonitor::SetDescription(const wchar_t* text) {
  if (!Device().SetPropertyString(SPDRP_DEVICEDESC, text))
    Fail("setting the description", GetLastError());
}

void TestMonitor::SetFriendlyName(const wchar_t* text) {
  if (!Device().SetPropertyString(SPDRP_FRIENDLYNAME, text))
    Fail("setting the friendly name", GetLastError());
}

// Starts from EdidBlock's defaults, so version and display parameters come from the builder;
// descriptor 3, its text empty, gets a line feed then spaces.
std::vector<std::uint8_t> DesktopMonitorEdid() {
  return EdidBlock()
      .Manufacturer("DEL")
      .ProductCode(0x4093)
      .SerialNumber(0x4C4B3842)
      .Date(12, 26)
      .Descriptor(1, SerialDescriptor, "7MT0186N1CXL")
      .Descriptor(2, NameDescriptor, "DELL P2414H")
      .Descriptor(3, RangeLimitsDescriptor, "")
      .Build();
}

} // namespace TestSupport
