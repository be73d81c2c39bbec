#pragma once
// One device of a Setup API device information set: its SP_DEVINFO_DATA, valid only in the set
// that it holds a counted reference to.

#include "native/setup/NDiDevices.h"

#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

class NRegistryValue;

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

private:
  SP_DEVINFO_DATA data;
  NRefPtr<NDiDevices> owner;
};

} // namespace Native
} // namespace Tavrin
