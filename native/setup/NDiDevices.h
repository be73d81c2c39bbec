#pragma once
// A Setup API device information set, shared through NRefPtr. Devices of the set hold counted
// references to it, so the set lives until its last device is gone.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

class NDiDevice;

class NDiDevices : public NRefCount {
public:
  // Holds no set and is never valid.
  NDiDevices();
  // The devices of a setup class (SetupDiGetClassDevsW); flags pass unchanged, an empty enumerator
  // counts as none. Throws SetupApiException when the set cannot be built.
  NDiDevices(const GUID* classGuid, DWORD flags, const wchar_t* enumerator, HWND parent);
  // Never throws: a set that cannot be destroyed is reported through Trace.
  ~NDiDevices() override;

  bool IsValid() const { return handle != INVALID_HANDLE_VALUE; }
  HDEVINFO Handle() const { return handle; }
  // The interface class the set was made for (DIGCF_DEVICEINTERFACE), or GUID_NULL.
  GUID InterfaceClass() const;

  // The number of devices in the set. Throws SetupApiException when enumerating fails.
  DWORD Count() const;
  // The device at an index in the set's order, or null past the last one. Throws
  // SetupApiException when enumerating fails for another reason.
  NRefPtr<NDiDevice> Device(DWORD index);

private:
  HDEVINFO handle = INVALID_HANDLE_VALUE;
  GUID* interfaceClass = nullptr;
};

} // namespace Native
} // namespace Tavrin
