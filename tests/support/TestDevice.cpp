#include "TestDevice.h"

#include <stdexcept>
#include <string>

namespace TestSupport {

const GUID BatteryClass = {0x72631E54, 0x78A4, 0x11D0, {0xBC, 0xF7, 0x00, 0xAA, 0x00, 0xB7, 0xB3, 0x2A}};

namespace {
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string("TestDevice: ") + what + " failed, error " +
                           std::to_string(GetLastError()));
}
} // namespace

TestDevice::TestDevice(const GUID& classGuid, const wchar_t* rootName, const wchar_t* hardwareId) {
  set.Reset(SetupDiCreateDeviceInfoList(&classGuid, nullptr));
  if (!set)
    Fail("SetupDiCreateDeviceInfoList");
  data.cbSize = sizeof(data);
  if (!SetupDiCreateDeviceInfoW(set.Get(), rootName, &classGuid, nullptr, nullptr, DICD_GENERATE_ID, &data))
    Fail("SetupDiCreateDeviceInfoW");
  // A multi-string: the id and an empty string.
  std::wstring ids = std::wstring(hardwareId) + L'\0' + L'\0';
  if (!SetupDiSetDeviceRegistryPropertyW(set.Get(), &data, SPDRP_HARDWAREID,
                                         reinterpret_cast<const BYTE*>(ids.data()),
                                         static_cast<DWORD>(ids.size() * sizeof(wchar_t))) ||
      !SetupDiRegisterDeviceInfo(set.Get(), &data, 0, nullptr, nullptr, nullptr))
    Fail("registering the device");
  registered = true;
  wchar_t id[MAX_DEVICE_ID_LEN];
  if (SetupDiGetDeviceInstanceIdW(set.Get(), &data, id, MAX_DEVICE_ID_LEN, nullptr))
    instanceId = id;
}

void TestDevice::Remove() {
  if (registered && SetupDiRemoveDevice(set.Get(), &data))
    registered = false;
}

TestDevice::~TestDevice() { Remove(); }

} // namespace TestSupport
