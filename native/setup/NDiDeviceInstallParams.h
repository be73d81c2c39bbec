#pragma once
// The install parameters of one device, or of a whole device information set: the record through
// which flags such as the need for a restart pass between the caller, the platform and the class
// installer. The object holds a copy made at construction; changes reach the platform with Set.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"

#include <windows.h>

#include <setupapi.h>

#include <functional>

namespace Tavrin {
namespace Native {

class IInstallMessageHandler;
class NDiDevice;
class NDiDevices;

class NDiDeviceInstallParams : public NRefCount {
public:
  // Takes the references (device null: the set's own parameters) and reads the record; a failing
  // read leaves it holding only its cbSize.
  NDiDeviceInstallParams(NDiDevices* set, NDiDevice* device);
  ~NDiDeviceInstallParams() override;

  // SetupDiGetDeviceInstallParamsW / SetupDiSetDeviceInstallParamsW; whether the platform took it.
  bool Get();
  bool Set();

  DWORD Flags() const { return params.Flags; }
  // Sets the bits in Flags and returns the Flags before; nothing reaches the platform until Set.
  DWORD AddFlags(DWORD bits);
  // Routes the platform's install messages to the handler from the next Set on, through the
  // library's own callback. A null handler gives the messages back to the platform's default.
  void SetMessageHandler(IInstallMessageHandler* handler);

  SP_DEVINSTALL_PARAMS_W& Params() { return params; }
  const SP_DEVINSTALL_PARAMS_W& Params() const { return params; }

  // The callback SetMessageHandler installs, in the platform's file-callback form: the context is
  // the handler. With a null context it answers NO_ERROR. When the handler throws, it answers
  // FILEOP_ABORT with the last error ERROR_CANCELLED, and keeps the first such exception for
  // CallDeliveringMessages.
  static UINT CALLBACK MessageCallback(void* context, UINT notification, UINT_PTR param1, UINT_PTR param2);
  // Runs a platform call during which the platform may deliver install messages to a handler
  // (SetupDiCallClassInstaller, SetupDiInstallDevice), and gives its result. An exception the
  // handler threw meanwhile is thrown here once the call has returned.
  static BOOL CallDeliveringMessages(const std::function<BOOL()>& call);

private:
  SP_DEVINFO_DATA* DeviceData() const;

  NRefPtr<NDiDevice> device;
  NRefPtr<NDiDevices> devices;
  SP_DEVINSTALL_PARAMS_W params;
};

} // namespace Native
} // namespace Tavrin
