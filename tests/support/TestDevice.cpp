#include "TestDevice.h"

#include "native/core/Exception.h"
#include "native/registry/NRegistryValue.h"

#include <cstring>
#include <stdexcept>
#include <string>

using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRegistryValue;

namespace TestSupport {

const GUID BatteryClass = {0x72631E54, 0x78A4, 0x11D0, {0xBC, 0xF7, 0x00, 0xAA, 0x00, 0xB7, 0xB3, 0x2A}};

namespace {

[[noreturn]] void Fail(const char* what, DWORD error) {
  throw std::runtime_error(std::string("TestDevice: ") + what + " failed, error " + std::to_string(error));
}

// The ids as a multi-string: each with its terminator, then an empty one.
NRegistryValue MultiString(const std::vector<std::wstring>& ids) {
  std::wstring joined;
  for (const std::wstring& id : ids)
    joined += id + L'\0';
  joined += L'\0';
  NRegistryValue value;
  value.Assign(REG_MULTI_SZ, reinterpret_cast<const unsigned char*>(joined.data()),
               static_cast<unsigned long>(joined.size() * sizeof(wchar_t)));
  return value;
}

} // namespace

TestDevice::TestDevice(const GUID& classGuid, const wchar_t* rootName,
                       const std::vector<std::wstring>& hardwareIds) {
  try {
    set = new NDiDevices(&classGuid, nullptr);
    device = set->CreateDevice(rootName, nullptr, DICD_GENERATE_ID, &classGuid, nullptr);
  } catch (const Tavrin::Native::Exception& e) {
    Fail("creating the device", static_cast<DWORD>(e.code));
  }
  if (!hardwareIds.empty() && !device->SetProperty(SPDRP_HARDWAREID, MultiString(hardwareIds)))
    Fail("setting the hardware ids", GetLastError());
  if (!SetupDiRegisterDeviceInfo(set->Handle(), device->Data(), 0, nullptr, nullptr, nullptr))
    Fail("registering the device", GetLastError());
  registered = true;
  instanceId = device->InstanceId();
}

void TestDevice::Remove() {
  if (registered && SetupDiRemoveDevice(set->Handle(), device->Data()))
    registered = false;
}

TestDevice::~TestDevice() { Remove(); }

} // namespace TestSupport
