/*
 * Implements the device information set: building it through the Setup API, reading its classes,
 * and walking its devices and interfaces by index. Each device or interface object is made first,
 * holding a counted reference to this set, and then a select, open, create or enumerate call fills
 * its platform record in place. A failed call either gives null (the end of an enumeration, no
 * selected device) or throws through the SetupApiException helpers. SelectByHardwareIds and Except
 * start from EmptyLike and reopen each chosen device by instance id, so the result set holds its
 * own elements.
 */
#include "native/setup/NDiDevices.h"

#include "native/core/Exception.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiInterface.h"
#include "native/setup/SetupApi.h"
#include "native/setup/SetupApiError.h"

#include <cwchar>
#include <memory>

namespace Tavrin {
namespace Native {

NDiDevices::NDiDevices() = default;

NDiDevices::NDiDevices(const GUID* classGuid, DWORD flags, const wchar_t* enumerator, HWND parent) {
  // Only an interface set keeps a class. With a null classGuid it keeps a zero-initialised GUID,
  // so interfaceClass is set and InterfaceClass returns instead of throwing.
  if (flags & DIGCF_DEVICEINTERFACE)
    interfaceClass.reset(new GUID(classGuid ? *classGuid : GUID{}));
  if (enumerator && !*enumerator)
    enumerator = nullptr;
  // The last error is cleared first so that ThrowLastSetupApiError reports the code this call set,
  // not one left over from earlier. The same clearing comes before each platform call below.
  SetLastError(ERROR_SUCCESS);
  handle.Reset(SetupApi().SetupDiGetClassDevsW(classGuid, enumerator, parent, flags));
  if (!handle)
    ThrowLastSetupApiError();
}

NDiDevices::NDiDevices(const GUID* classGuid, HWND parent) {
  SetLastError(ERROR_SUCCESS);
  handle.Reset(SetupApi().SetupDiCreateDeviceInfoList(classGuid, parent));
  if (!handle)
    ThrowLastSetupApiError();
}

// The owner destroys the set; a failure goes to the trace.
NDiDevices::~NDiDevices() = default;

NGuid NDiDevices::InterfaceClass() const {
  if (!interfaceClass) {
    // Made first: looking up its text changes the thread's last error.
    SetupApiException error(static_cast<DWORD>(ERROR_NO_ASSOCIATED_CLASS), nullptr);
    SetLastError(ERROR_NO_ASSOCIATED_CLASS);
    throw error;
  }
  return *interfaceClass;
}

NGuid NDiDevices::ListClass() const {
  NGuid listClass;
  SetLastError(ERROR_SUCCESS);
  // The platform writes into listClass, which is returned only when the call succeeds.
  if (!SetupApi().SetupDiGetDeviceInfoListClass(handle.Get(), &listClass))
    ThrowLastSetupApiError();
  return listClass;
}

// An interface set answers with its kept class and makes no platform call. Any other set asks the
// platform through ListClass, which may throw.
NGuid NDiDevices::ClassGuid() const { return interfaceClass ? NGuid(*interfaceClass) : ListClass(); }

DWORD NDiDevices::Count() const {
  // One scratch record is overwritten at every index, because only the number of steps that
  // succeed matters, not the records.
  alignas(8) SP_DEVINFO_DATA local{};
  local.cbSize = sizeof(local);
  return EnumerateRecords(
             [&](DWORD index) { return SetupApi().SetupDiEnumDeviceInfo(handle.Get(), index, &local); })
      .Count();
}

NRefPtr<NDiDevice> NDiDevices::Device(DWORD index) {
  // The element exists before the call so that the platform can fill its record in place. When the
  // step reports the end, the element is dropped and null is returned.
  NRefPtr<NDiDevice> device(new NDiDevice(this));
  if (EnumerationStep([&] { return SetupApi().SetupDiEnumDeviceInfo(handle.Get(), index, device->Data()); }))
    return device;
  return NRefPtr<NDiDevice>();
}

NDiEnumeration<NRefPtr<NDiDevice>> NDiDevices::Devices() {
  // The lambda captures a counted reference, so the range keeps the set alive even after the
  // caller drops its own reference.
  return NDiEnumeration<NRefPtr<NDiDevice>>(
      [set = NRefPtr<NDiDevices>(this)](DWORD index) { return set->Device(index); });
}

NRefPtr<NDiDevice> NDiDevices::SelectedDevice() {
  NRefPtr<NDiDevice> device(new NDiDevice(this));
  SetLastError(ERROR_SUCCESS);
  if (SetupApi().SetupDiGetSelectedDevice(handle.Get(), device->Data()))
    return device;
  const DWORD error = GetLastError();
  // ERROR_NO_DEVICE_SELECTED is the only failure that means no device is selected and answers
  // null. Every other code is thrown.
  if (error != ERROR_NO_DEVICE_SELECTED)
    ThrowSetupApiError(error);
  return NRefPtr<NDiDevice>();
}

NRefPtr<NDiDevice> NDiDevices::OpenDevice(const wchar_t* instanceId, DWORD openFlags, HWND parent) {
  NRefPtr<NDiDevice> device(new NDiDevice(this));
  SetLastError(ERROR_SUCCESS);
  // There is no null answer here: any failure to open throws.
  if (!SetupApi().SetupDiOpenDeviceInfoW(handle.Get(), instanceId, parent, openFlags, device->Data()))
    ThrowLastSetupApiError();
  return device;
}

NRefPtr<NDiDevice> NDiDevices::OpenDevice(NHardwareTree::Node node, DWORD openFlags, HWND parent) {
  return OpenDevice(node.DeviceId().c_str(), openFlags, parent);
}

NRefPtr<NDiDevice> NDiDevices::CreateDevice(const wchar_t* name, const wchar_t* description,
                                            DWORD creationFlags, const GUID* classGuid, HWND parent) {
  // The class is settled before the element is made. With a null classGuid the set's own class is
  // used, and a ListClass failure throws before anything is created.
  const NGuid deviceClass = classGuid ? NGuid(*classGuid) : ListClass();
  NRefPtr<NDiDevice> device(new NDiDevice(this));
  SetLastError(ERROR_SUCCESS);
  if (!SetupApi().SetupDiCreateDeviceInfoW(handle.Get(), name, &deviceClass, description, parent,
                                           creationFlags, device->Data()))
    ThrowLastSetupApiError();
  return device;
}

DWORD NDiDevices::IndexOf(const wchar_t* instanceId) {
  if (!instanceId)
    return NotFound;
  const NDiEnumeration<NRefPtr<NDiDevice>> devices = Devices();
  // Builds a device object at each index to read its instance id. The first match wins, so if two
  // devices match, the lower index is returned.
  for (auto device = devices.begin(); device != devices.end(); ++device) {
    if (_wcsicmp((*device)->InstanceId().c_str(), instanceId) == 0)
      return device.Index();
  }
  return NotFound;
}

DWORD NDiDevices::IndexOf(const SP_DEVINFO_DATA& data) const {
  alignas(8) SP_DEVINFO_DATA local{};
  local.cbSize = sizeof(local);
  // The failure that ends the walk, whatever it is, is not examined.
  const NDiEnumeration<bool> devices = EnumerateRecords(
      [&](DWORD index) { return SetupApi().SetupDiEnumDeviceInfo(handle.Get(), index, &local); },
      OtherFailures::End);
  for (auto device = devices.begin(); device != devices.end(); ++device) {
    // Only DevInst is compared, so elements from different sets that refer to the same device node
    // match. Except relies on this.
    if (local.DevInst == data.DevInst)
      return device.Index();
  }
  return NotFound;
}

void NDiDevices::AddDevices(NDiDevices& other) {
  // Each device gets its own element in this set, not a share of the other set's record. A failing
  // open throws and leaves the devices opened so far in place.
  for (const NRefPtr<NDiDevice>& device : other.Devices())
    OpenDevice(device->InstanceId().c_str(), 0, nullptr);
}

NRefPtr<NDiDevices> NDiDevices::EmptyLike(HWND parent) const {
  try {
    const NGuid listClass = ListClass();
    return NRefPtr<NDiDevices>(new NDiDevices(&listClass, parent));
  } catch (...) {
    return NRefPtr<NDiDevices>(new NDiDevices(nullptr, parent));
  }
}

NRefPtr<NDiDevices> NDiDevices::SelectByHardwareIds(const std::vector<std::wstring>& ids, HWND parent) {
  NRefPtr<NDiDevices> result = EmptyLike(parent);
  for (const NRefPtr<NDiDevice>& device : Devices()) {
    std::vector<std::wstring> carried;
    device->HardwareIds(carried);
    for (const std::wstring& id : carried) {
      for (const std::wstring& wanted : ids) {
        if (_wcsicmp(id.c_str(), wanted.c_str()) == 0) {
          // A hit reopens the device into the result by its instance id.
          result->OpenDevice(device->InstanceId().c_str(), 0, nullptr);
          break;
        }
      }
    }
  }
  return result;
}

NRefPtr<NDiDevices> NDiDevices::Except(NRefPtr<NDiDevices> other, HWND parent) {
  NRefPtr<NDiDevices> result = EmptyLike(parent);
  for (const NRefPtr<NDiDevice>& device : Devices()) {
    // A null other set holds no device.
    if (other.IsNull() || other->IndexOf(*device->Data()) == NotFound)
      result->OpenDevice(device->InstanceId().c_str(), 0, nullptr);
  }
  return result;
}

bool NDiDevices::AddClassDevices(DWORD flags, const wchar_t* enumerator) {
  if (interfaceClass)
    flags |= DIGCF_DEVICEINTERFACE;
  bool result = true;
  const NGuid setClass = ClassGuid();
  // The fresh set uses the same class as this one, and the enumerator and flags pass to the
  // platform unchanged.
  NRefPtr<NDiDevices> fresh(new NDiDevices(&setClass, flags, enumerator, nullptr));
  for (const NRefPtr<NDiDevice>& device : fresh->Devices()) {
    if (OpenDevice(device->InstanceId().c_str(), 0, nullptr).IsNull())
      result = false;
  }
  if (flags & DIGCF_DEVICEINTERFACE) {
    // Interfaces are reopened by the device path taken from each interface's detail. An interface
    // with no detail makes the result false.
    for (const NRefPtr<NDiInterface>& found : fresh->Interfaces(nullptr, nullptr)) {
      NRefPtr<NDiInterfaceDetail> detail = found->Detail();
      if (detail.IsNull() || OpenInterface(detail->DevicePath()).IsNull())
        result = false;
    }
  }
  return result;
}

NRefPtr<NDiInterface> NDiDevices::Interface(DWORD index, NDiDevice* device, const GUID* interfaceClass) {
  NRefPtr<NDiInterface> found(new NDiInterface(this));
  // The class is settled before enumerating. With no class given and none kept, InterfaceClass
  // throws. A null device enumerates the interfaces of the whole set.
  const NGuid enumerated = interfaceClass ? NGuid(*interfaceClass) : InterfaceClass();
  if (EnumerationStep([&] {
        return SetupApi().SetupDiEnumDeviceInterfaces(handle.Get(), device ? device->Data() : nullptr,
                                                      &enumerated, index, found->Data());
      }))
    return found;
  return NRefPtr<NDiInterface>();
}

NDiEnumeration<NRefPtr<NDiInterface>> NDiDevices::Interfaces(NDiDevice* device, const GUID* interfaceClass) {
  // A copy of the caller's class, which need not outlive the range.
  const bool hasClass = interfaceClass != nullptr;
  const GUID keptClass = hasClass ? *interfaceClass : GUID{};
  // The set and the device are held by counted reference for as long as the range lives. hasClass
  // tells "no class given" apart from a copied class.
  return NDiEnumeration<NRefPtr<NDiInterface>>(
      [set = NRefPtr<NDiDevices>(this), element = NRefPtr<NDiDevice>(device), hasClass, keptClass](
          DWORD index) { return set->Interface(index, element.Get(), hasClass ? &keptClass : nullptr); });
}

NRefPtr<NDiInterface> NDiDevices::OpenInterface(const wchar_t* devicePath) {
  NRefPtr<NDiInterface> opened(new NDiInterface(this));
  SetLastError(ERROR_SUCCESS);
  if (!SetupApi().SetupDiOpenDeviceInterfaceW(handle.Get(), devicePath, 0, opened->Data()))
    ThrowLastSetupApiError();
  return opened;
}

DWORD NDiDevices::IndexOfInterface(const wchar_t* devicePath) {
  if (!devicePath)
    return NotFound;
  const NDiEnumeration<NRefPtr<NDiInterface>> interfaces = Interfaces(nullptr, nullptr);
  for (auto found = interfaces.begin(); found != interfaces.end(); ++found) {
    NRefPtr<NDiInterfaceDetail> detail = (*found)->Detail();
    // Interfaces with a null detail are skipped, not counted as failures.
    if (!detail.IsNull() && _wcsicmp(detail->DevicePath(), devicePath) == 0)
      return found.Index();
  }
  return NotFound;
}

DWORD NDiDevices::IndexOfInterface(const NDiInterfaceDetail& detail) {
  // Only the path is compared, so the detail may come from another set.
  return IndexOfInterface(detail.DevicePath());
}

} // namespace Native
} // namespace Tavrin
