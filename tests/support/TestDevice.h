#pragma once
// A device registered in the test prefix through the Setup API for the length of a test, and
// removed again when the object goes. Under Wine every registered device counts as present.
// A program that ends without running the destructor (killed, crashed) leaves its device behind
// in the prefix; the first test device of each later program removes such leftovers of its kind,
// so they never reach that program's tests. Test programs that register devices therefore do not
// run at the same time in one prefix (they would see each other's devices anyway).

#include "native/hardware/SetupClassGuids.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

#include <string>
#include <vector>

namespace TestSupport {

inline const GUID& BatteryClass = Tavrin::Native::SetupClass::Battery;

// The instance ids of the class's devices under ROOT\<rootName>, in the set's order.
std::vector<std::wstring> TestDeviceIds(const GUID& classGuid, const wchar_t* rootName);
// Removes every device ROOT\<rootName>\NNNN of the class from the prefix; false when one of
// them cannot be removed.
bool RemoveTestDevices(const GUID& classGuid, const wchar_t* rootName);

class TestDevice {
public:
  // Registers ROOT\<rootName>\NNNN (the next free number) in the class, with the hardware ids
  // (none: the device has no hardware id property). The first test device of a class and root
  // name in this program first removes the devices an earlier program left behind.
  TestDevice(const GUID& classGuid, const wchar_t* rootName, const std::vector<std::wstring>& hardwareIds);
  TestDevice(const GUID& classGuid, const wchar_t* rootName, const wchar_t* hardwareId)
      : TestDevice(classGuid, rootName, std::vector<std::wstring>{hardwareId}) {}
  ~TestDevice();
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;

  const std::wstring& InstanceId() const { return instanceId; }
  // The device in the set that registered it.
  Tavrin::Native::NDiDevice& Device() { return *device; }
  // Creates a device interface of the class, with the reference string unless it is null. Removing
  // the device removes its interfaces.
  void AddInterface(const GUID& interfaceClass, const wchar_t* referenceString);
  // Removes the device now (the destructor then does nothing).
  void Remove();

private:
  Tavrin::Native::NRefPtr<Tavrin::Native::NDiDevices> set;
  Tavrin::Native::NRefPtr<Tavrin::Native::NDiDevice> device;
  std::wstring instanceId;
  bool registered = false;
};

// A battery, as a laptop has one.
class TestBattery : public TestDevice {
public:
  TestBattery() : TestDevice(BatteryClass, L"BATTERY", L"ACPI\\PNP0C0A") {}
};

} // namespace TestSupport
