#include "TestDevice.h"

#include "native/core/Exception.h"
#include "native/registry/NRegistryValue.h"
#include "native/text/StringList.h"

#include <cstring>
#include <stdexcept>
#include <string>

using Tavrin::Native::FromStringList;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRegistryValue;

namespace TestSupport {

namespace {

[[noreturn]] void Fail(const char* what, DWORD error) {
  throw std::runtime_error(std::string("TestDevice: ") + what + " failed, error " + std::to_string(error));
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
  NRegistryValue ids;
  if (FromStringList(hardwareIds, ids, true) && !device->SetProperty(SPDRP_HARDWAREID, ids))
    Fail("setting the hardware ids", GetLastError());
  if (!SetupDiRegisterDeviceInfo(set->Handle(), device->Data(), 0, nullptr, nullptr, nullptr))
    Fail("registering the device", GetLastError());
  registered = true;
  instanceId = device->InstanceId();
}

void TestDevice::AddInterface(const GUID& interfaceClass, const wchar_t* referenceString) {
  if (!SetupDiCreateDeviceInterfaceW(set->Handle(), device->Data(), &interfaceClass, referenceString, 0,
                                     nullptr))
    Fail("creating a device interface", GetLastError());
}

void TestDevice::Remove() {
  if (registered && SetupDiRemoveDevice(set->Handle(), device->Data()))
    registered = false;
}

TestDevice::~TestDevice() { Remove(); }

} // namespace TestSupport
