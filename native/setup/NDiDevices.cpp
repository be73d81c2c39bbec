#include "native/setup/NDiDevices.h"

#include "native/core/Exception.h"
#include "native/core/Trace.h"
#include "native/setup/NDiDevice.h"

#include <memory>

namespace Tavrin {
namespace Native {

NDiDevices::NDiDevices() = default;

NDiDevices::NDiDevices(const GUID* classGuid, DWORD flags, const wchar_t* enumerator, HWND parent) {
  std::unique_ptr<GUID> keptClass;
  if (flags & DIGCF_DEVICEINTERFACE)
    keptClass.reset(new GUID(classGuid ? *classGuid : GUID{}));
  if (enumerator && !*enumerator)
    enumerator = nullptr;
  handle = SetupDiGetClassDevsW(classGuid, enumerator, parent, flags);
  if (handle == INVALID_HANDLE_VALUE)
    throw SetupApiException();
  interfaceClass = keptClass.release();
}

NDiDevices::~NDiDevices() {
  delete interfaceClass;
  if (IsValid() && !SetupDiDestroyDeviceInfoList(handle))
    Trace(L"NDiDevices::~NDiDevices (SetupDiDestroyDeviceInfoList failed : %lu)\n", GetLastError());
}

GUID NDiDevices::InterfaceClass() const { return interfaceClass ? *interfaceClass : GUID{}; }

DWORD NDiDevices::Count() const {
  SP_DEVINFO_DATA local{};
  local.cbSize = sizeof(local);
  DWORD index = 0;
  while (SetupDiEnumDeviceInfo(handle, index, &local))
    ++index;
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_ITEMS)
    throw SetupApiException(error, nullptr);
  return index;
}

NRefPtr<NDiDevice> NDiDevices::Device(DWORD index) {
  NRefPtr<NDiDevice> device(new NDiDevice(this));
  if (SetupDiEnumDeviceInfo(handle, index, device->Data()))
    return device;
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_ITEMS)
    throw SetupApiException(error, nullptr);
  return NRefPtr<NDiDevice>();
}

} // namespace Native
} // namespace Tavrin
