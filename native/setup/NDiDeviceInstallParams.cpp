#include "native/setup/NDiDeviceInstallParams.h"

#include "native/setup/IInstallMessageHandler.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/SetupApi.h"

#include <cstring>
#include <exception>
#include <utility>

namespace Tavrin {
namespace Native {

namespace {
// The first exception a message handler threw during the platform call that runs on this thread.
thread_local std::exception_ptr handlerError;
} // namespace

static_assert(sizeof(SP_DEVINSTALL_PARAMS_W) == 556, "the platform's install parameter record");

NDiDeviceInstallParams::NDiDeviceInstallParams(NDiDevices* set, NDiDevice* device)
    : device(device), devices(set) {
  std::memset(&params, 0, sizeof(params));
  params.cbSize = sizeof(params);
  Get();
}

NDiDeviceInstallParams::~NDiDeviceInstallParams() = default;

SP_DEVINFO_DATA* NDiDeviceInstallParams::DeviceData() const {
  return device.IsNull() ? nullptr : device->Data();
}

bool NDiDeviceInstallParams::Get() {
  return SetupApi().SetupDiGetDeviceInstallParamsW(devices->Handle(), DeviceData(), &params) != FALSE;
}

bool NDiDeviceInstallParams::Set() {
  return SetupApi().SetupDiSetDeviceInstallParamsW(devices->Handle(), DeviceData(), &params) != FALSE;
}

DWORD NDiDeviceInstallParams::AddFlags(DWORD bits) {
  const DWORD before = params.Flags;
  params.Flags |= bits;
  return before;
}

void NDiDeviceInstallParams::SetMessageHandler(IInstallMessageHandler* handler) {
  params.InstallMsgHandler = handler ? &MessageCallback : nullptr;
  params.InstallMsgHandlerContext = handler;
}

UINT CALLBACK NDiDeviceInstallParams::MessageCallback(void* context, UINT notification, UINT_PTR param1,
                                                      UINT_PTR param2) {
  if (!context)
    return NO_ERROR;
  try {
    return static_cast<IInstallMessageHandler*>(context)->OnMessage(notification, param1, param2);
  } catch (...) {
    // Nothing may unwind through the platform's frames: the exception waits until the platform
    // call returns, and the platform is told to stop, with the reason it asks for.
    if (!handlerError)
      handlerError = std::current_exception();
    SetLastError(ERROR_CANCELLED);
    return FILEOP_ABORT;
  }
}

BOOL NDiDeviceInstallParams::CallDeliveringMessages(const std::function<BOOL()>& call) {
  handlerError = nullptr;
  const BOOL result = call();
  if (handlerError)
    std::rethrow_exception(std::exchange(handlerError, nullptr));
  return result;
}

} // namespace Native
} // namespace Tavrin
