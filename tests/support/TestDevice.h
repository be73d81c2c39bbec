#pragma once
// A device registered in the test prefix through the Setup API for the length of a test, and
// removed again when the object goes. Under Wine every registered device counts as present.

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

#include <string>

namespace TestSupport {

extern const GUID BatteryClass; // {72631E54-78A4-11D0-BCF7-00AA00B7B32A}

class TestDevice {
public:
  // Registers ROOT\<rootName>\NNNN (the next free number) in the class, with the hardware id.
  TestDevice(const GUID& classGuid, const wchar_t* rootName, const wchar_t* hardwareId);
  ~TestDevice();
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;

  const std::wstring& InstanceId() const { return instanceId; }
  // Removes the device now (the destructor then does nothing).
  void Remove();

private:
  Tavrin::Native::NDeviceInfoSetHandle set;
  SP_DEVINFO_DATA data{};
  std::wstring instanceId;
  bool registered = false;
};

// A battery, as a laptop has one.
class TestBattery : public TestDevice {
public:
  TestBattery() : TestDevice(BatteryClass, L"BATTERY", L"ACPI\\PNP0C0A") {}
};

} // namespace TestSupport
