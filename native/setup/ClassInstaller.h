#pragma once
// The three class-installer calls shared by sets, devices and drivers, which differ only in the
// device data they pass (null for a whole set).

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

class IClassInstallParams;

namespace ClassInstaller {

// SetupDiSetClassInstallParamsW with the object's record; SetupApiException when it fails.
void SetParams(HDEVINFO set, SP_DEVINFO_DATA* device, const IClassInstallParams& params);
// SetupDiCallClassInstaller. Not quiet: a failure throws SetupApiException and success gives true.
// Quiet: the platform's answer, nothing thrown. Either way an exception of the device's
// install-message handler comes out here.
bool Call(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* device, bool quiet);
// SetParams, then Call with the installer function read from the record's header.
bool Apply(HDEVINFO set, SP_DEVINFO_DATA* device, const IClassInstallParams& params, bool quiet);

} // namespace ClassInstaller
} // namespace Native
} // namespace Tavrin
