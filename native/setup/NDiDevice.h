#pragma once
// One device of a Setup API device information set: its SP_DEVINFO_DATA, valid only in the set
// that it holds a counted reference to.

#include "native/setup/NDiDevices.h"

#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

class IClassInstallParams;
class NDiDeviceInstallParams;
class NDiDrivers;
class NRegistryValue;
class OSVersionRecord;

class NDiDevice : public NRefCount {
public:
  explicit NDiDevice(NDiDevices* owner);

  NDiDevices* Owner() const { return owner.Get(); }
  SP_DEVINFO_DATA* Data() { return &data; }
  const SP_DEVINFO_DATA* Data() const { return &data; }
  HDEVINFO SetHandle() const { return owner->Handle(); }

  // The device instance id; empty when the platform reports none. Throws SetupApiException when
  // the id cannot be read.
  std::wstring InstanceId();
  // Takes the element out of its set (the device stays installed). True, or SetupApiException.
  bool Remove();

  // The device's hardware key (DIREG_DEV), or INVALID_HANDLE_VALUE when it cannot be opened. The
  // caller closes the key.
  HKEY OpenDeviceKey(REGSAM access, DWORD scope, DWORD hardwareProfile);
  // The device's driver key (DIREG_DRV); throws SetupApiException when it cannot be opened. The
  // caller closes the key.
  HKEY OpenDriverKey(REGSAM access, DWORD scope, DWORD hardwareProfile);
  // A string value of the device key, as text (the first string of a multi-string); empty when
  // the key cannot be opened, the value is missing or is not text.
  std::wstring ReadDeviceKeyValue(const wchar_t* valueName, DWORD scope, DWORD hardwareProfile);
  // The same from the driver key; a driver key that cannot be opened throws SetupApiException.
  std::wstring ReadDriverKeyValue(const wchar_t* valueName, DWORD scope, DWORD hardwareProfile);

  // A device registry property (SPDRP_) into the value. A REG_SZ property holding several
  // strings, each with its terminator and a final empty one, comes back as REG_MULTI_SZ. False,
  // with the value left as it was, when the property is missing or cannot be read.
  bool GetProperty(DWORD property, NRegistryValue& value);
  // The property as text (the first string of a multi-string); empty when it is missing or not
  // text.
  std::wstring GetPropertyString(DWORD property);
  // The property's first four bytes as a number (0xFFFFFFFF when it is shorter); 0 when it is
  // missing.
  DWORD GetPropertyDword(DWORD property);
  // Appends the hardware ids to the list and returns whether it then holds any; false, with the
  // list unchanged, when the device has none.
  bool HardwareIds(std::vector<std::wstring>& ids);

  // Each writes a device registry property and reports whether the platform took it.
  bool SetProperty(DWORD property, const NRegistryValue& value);
  // REG_SZ with the terminator.
  bool SetPropertyString(DWORD property, const wchar_t* text);
  // REG_DWORD.
  bool SetPropertyDword(DWORD property, DWORD number);

  // The device's install parameters.
  NRefPtr<NDiDeviceInstallParams> InstallParams();
  // Stores a class-installer parameter record for the device; SetupApiException when the platform
  // refuses it.
  void SetClassInstallParams(const IClassInstallParams& params);
  // Runs an installer function (DIF_) for the device. Not quiet: a failure throws
  // SetupApiException and success gives true. Quiet: the platform's answer, nothing thrown. Either
  // way an exception of the device's install-message handler comes out here.
  bool CallClassInstaller(DI_FUNCTION function, bool quiet);
  // SetClassInstallParams (which throws on failure, quiet or not), then CallClassInstaller with
  // the function of the record.
  bool ApplyClassInstallParams(const IClassInstallParams& params, bool quiet);

  // The name of the device's driver key below the class branch (SPDRP_DRIVER); empty when it has
  // none.
  std::wstring DriverKeyName();
  // The driver key's path below HKEY_LOCAL_MACHINE on the NT family; empty text on any other.
  std::wstring DriverKeyPath();
  std::wstring DriverKeyPath(const OSVersionRecord& system);
  // Removes the device through the class installer (DIF_REMOVE, globally); on Windows 95/98/Me its
  // driver key is deleted first. On NT, a driver key that survives the removal marks the device
  // DI_NEEDREBOOT and throws Win32Exception(ERROR_ACCESS_DENIED): the removal completes at the
  // next restart. A device without driver key leaves none behind. Other failures throw
  // SetupApiException.
  void Uninstall();
  void Uninstall(const OSVersionRecord& system);
  // Enable or disable the device: globally (a failure there is ignored), then for the current
  // hardware profile (a failure there throws SetupApiException). A device whose install parameters
  // say DI_DONOTCALLCONFIGMG is only marked DI_NEEDREBOOT: the change happens at the restart.
  void Enable();
  void Disable();

  // The device's compatible drivers, or with classDrivers its own class driver list; null when
  // the platform cannot build it. A list whose object lives already is given again (see
  // NDiDrivers::Build).
  NRefPtr<NDiDrivers> BuildDriverList(bool classDrivers);

private:
  void ChangeState(DWORD state);

  alignas(8) SP_DEVINFO_DATA data; // on its natural boundary: the platform packs the record
  NRefPtr<NDiDevices> owner;
};

} // namespace Native
} // namespace Tavrin
