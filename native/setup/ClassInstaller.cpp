/*
 * Wraps the Setup API class-installer pair: SetParams stores a parameter record, Call runs an
 * installer function through CallDeliveringMessages so a handler's exception comes out after the
 * platform returns, and Apply runs the two in that order.
 */
#include "native/setup/ClassInstaller.h"

#include "native/setup/IClassInstallParams.h"
#include "native/setup/NDiDeviceInstallParams.h"
#include "native/setup/SetupApi.h"
#include "native/setup/SetupApiError.h"

namespace Tavrin {
namespace Native {
namespace ClassInstaller {

void SetParams(HDEVINFO set, SP_DEVINFO_DATA* device, const IClassInstallParams& params) {
  SetLastError(ERROR_SUCCESS);
  if (!SetupApi().SetupDiSetClassInstallParamsW(set, device, params.Header(), params.Size()))
    ThrowLastSetupApiError();
}

bool Call(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* device, bool quiet) {
  // Cleared first so a failure reports the code this call left, not an older one.
  SetLastError(ERROR_SUCCESS);
  const bool called = NDiDeviceInstallParams::CallDeliveringMessages([&] {
                        return SetupApi().SetupDiCallClassInstaller(function, set, device);
                      }) != FALSE;
  if (!called && !quiet)
    ThrowLastSetupApiError();
  return called;
}

bool Apply(HDEVINFO set, SP_DEVINFO_DATA* device, const IClassInstallParams& params, bool quiet) {
  // Throws on failure even when quiet.
  SetParams(set, device, params);
  return Call(params.Header()->InstallFunction, set, device, quiet);
}

} // namespace ClassInstaller
} // namespace Native
} // namespace Tavrin
