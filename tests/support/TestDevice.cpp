#include "TestDevice.h"

#include "native/core/Exception.h"
#include "native/registry/NRegistryValue.h"
#include "native/text/StringList.h"

#include <cfgmgr32.h>

#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

using Tavrin::Native::FromStringList;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRegistryValue;

namespace TestSupport {

namespace {

[[noreturn]] void Fail(const char* what, DWORD error) {
  throw std::runtime_error(std::string("TestDevice: ") + what + " failed, error " + std::to_string(error));
}

// Removes, once per program for each class and root name, what earlier programs left behind.
void RemoveLeftovers(const GUID& classGuid, const wchar_t* rootName) {
  static std::mutex lock;
  static std::set<std::pair<std::string, std::wstring>> done;
  // The key is the GUID's raw bytes together with the upper-cased root name, so Battery and
  // BATTERY share one cleanup.
  const std::string classBytes(reinterpret_cast<const char*>(&classGuid), sizeof classGuid);
  std::wstring root = rootName;
  CharUpperBuffW(&root[0], static_cast<DWORD>(root.size()));
  const std::lock_guard<std::mutex> hold(lock);
  // insert reports true only for the first caller with a given key. The key stays recorded even
  // when removal fails and throws, so it is not tried again.
  if (done.insert({classBytes, root}).second && !RemoveTestDevices(classGuid, rootName))
    Fail("removing the devices an earlier program left", GetLastError());
}

// The ids of the class's devices under ROOT\<rootName>; false when the class cannot be listed.
bool ListTestDevices(const GUID& classGuid, const wchar_t* rootName, std::vector<std::wstring>& ids) {
  // Without DIGCF_PRESENT the set holds every registered device of the class, present or not.
  const HDEVINFO all = SetupDiGetClassDevsW(&classGuid, nullptr, nullptr, 0);
  if (all == INVALID_HANDLE_VALUE)
    return false;
  // The trailing backslash makes BATTERY match ROOT\BATTERY\0000 but not ROOT\BATTERYX\0000. The
  // comparison ignores case.
  const std::wstring prefix = std::wstring(L"ROOT\\") + rootName + L"\\";
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  // Enumeration stops at the first index that fails, which is the end of the set. Devices whose id
  // cannot be read are skipped. Ids are appended to the caller's vector, not put in place of its
  // content.
  for (DWORD index = 0; SetupDiEnumDeviceInfo(all, index, &device); ++index) {
    wchar_t id[MAX_DEVICE_ID_LEN + 1] = L"";
    if (SetupDiGetDeviceInstanceIdW(all, &device, id, MAX_DEVICE_ID_LEN + 1, nullptr) &&
        _wcsnicmp(id, prefix.c_str(), prefix.size()) == 0)
      ids.push_back(id);
  }
  SetupDiDestroyDeviceInfoList(all);
  return true;
}

} // namespace

std::vector<std::wstring> TestDeviceIds(const GUID& classGuid, const wchar_t* rootName) {
  std::vector<std::wstring> ids;
  // A class that cannot be listed gives an empty result, the same as no devices.
  ListTestDevices(classGuid, rootName, ids);
  return ids;
}

bool RemoveTestDevices(const GUID& classGuid, const wchar_t* rootName) {
  // The ids first: removing a device while the set is walked would shift the indexes.
  std::vector<std::wstring> ids;
  if (!ListTestDevices(classGuid, rootName, ids))
    return false;

  bool removedAll = true;
  for (const std::wstring& id : ids) {
    const HDEVINFO one = SetupDiCreateDeviceInfoList(&classGuid, nullptr);
    if (one == INVALID_HANDLE_VALUE)
      return false;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiOpenDeviceInfoW(one, id.c_str(), nullptr, 0, &device) || !SetupDiRemoveDevice(one, &device))
      removedAll = false;
    // The error is kept across the list's destruction so that GetLastError after the call still
    // reports the removal's failure.
    const DWORD error = GetLastError();
    SetupDiDestroyDeviceInfoList(one);
    SetLastError(error);
  }
  return removedAll;
}

TestDevice::TestDevice(const GUID& classGuid, const wchar_t* rootName,
                       const std::vector<std::wstring>& hardwareIds) {
  RemoveLeftovers(classGuid, rootName);
  try {
    set = new NDiDevices(&classGuid, nullptr);
    // DICD_GENERATE_ID makes the system pick the next free ROOT\<rootName>\NNNN. A library
    // Exception becomes a runtime_error carrying its code.
    device = set->CreateDevice(rootName, nullptr, DICD_GENERATE_ID, &classGuid, nullptr);
  } catch (const Tavrin::Native::Exception& e) {
    Fail("creating the device", static_cast<DWORD>(e.code));
  }
  NRegistryValue ids;
  // The property is written only when FromStringList succeeds.
  if (FromStringList(hardwareIds, ids, true) && !device->SetProperty(SPDRP_HARDWAREID, ids))
    Fail("setting the hardware ids", GetLastError());
  // Only registration makes the device last beyond the set, so registered becomes true only after
  // it.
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
  // registered is cleared only on success, so a failed removal is tried again by the destructor.
  if (registered && SetupDiRemoveDevice(set->Handle(), device->Data()))
    registered = false;
}

TestDevice::~TestDevice() { Remove(); }

} // namespace TestSupport
