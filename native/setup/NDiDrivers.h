#pragma once
// A driver list of the Setup API: the compatible drivers of one device, or the class drivers of a
// set. The list is built by BuildDriverList of NDiDevices or NDiDevice and destroyed with this
// object; every driver taken from it holds a counted reference to it.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"
#include "native/setup/NDiEnumeration.h"
#include "native/setup/SetupApiHandles.h"

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

class NDiDevice;
class NDiDeviceInstallParams;
class NDiDevices;
class NDiDriver;
class NDiRegDriver;

class NDiDrivers : public NRefCount {
public:
  // The driver list of a device of the set (null: the set's own list) and type, as BuildDriverList
  // of NDiDevices and NDiDevice give it. The platform holds one list per device element and type,
  // and one object owns it: while that object lives it is handed out again (whichever object of
  // the element asks); otherwise the platform builds the list and a new object counts and owns
  // it. Null when the platform cannot build it (the last error says why); throws
  // SetupApiException when counting fails.
  static NRefPtr<NDiDrivers> Build(NDiDevices* set, NDiDevice* device, DWORD driverType);
  // Destroys the platform list (before the references are released); a failure goes to the
  // trace, never out of the destructor.
  ~NDiDrivers() override;

  DWORD Count() const { return count; }
  bool IsClassList() const { return driverType == SPDIT_CLASSDRIVER; }
  bool IsCompatibleList() const { return driverType == SPDIT_COMPATDRIVER; }
  DWORD DriverType() const { return driverType; }
  NDiDevices* Devices() const { return devices.Get(); }
  NDiDevice* Device() const { return device.Get(); }
  HDEVINFO SetHandle() const;
  // The device's record, or null for a list of the whole set.
  SP_DEVINFO_DATA* DeviceData() const;

  // The driver at an index, or null past the last one. Throws SetupApiException on any other
  // failure.
  NRefPtr<NDiDriver> Driver(DWORD index);
  // Every driver of the list in order, through Driver(); the range holds a counted reference to
  // the list.
  NDiEnumeration<NRefPtr<NDiDriver>> Drivers();
  // The install parameters of the list's device (also for the device's own class list), or of
  // the set for a list without device.
  NRefPtr<NDiDeviceInstallParams> DeviceInstallParams();

  // The driver that matches a remembered installation, or null: same description, INF file name
  // and section (regardless of case); among several, the one whose hardware id is the remembered
  // matching id, else the first. A record without INF file or section finds nothing.
  NRefPtr<NDiDriver> Find(const NDiRegDriver& registered);
  // Compatible lists only: the driver the device has installed, as its driver key records it;
  // null for class lists and when none matches. Throws SetupApiException when the device has no
  // driver key.
  NRefPtr<NDiDriver> FindInstalled(DWORD scope, DWORD hardwareProfile);

  // The selected driver, or null when none can be read.
  NRefPtr<NDiDriver> SelectedDriver();
  // The platform's own selection (SetupDiSelectDevice); the selected driver, or null.
  NRefPtr<NDiDriver> SelectInteractively();
  // Selects the driver the platform finds by description and provider (each cut at 255
  // characters; null or empty: not compared); the selected driver, or null.
  NRefPtr<NDiDriver> SelectByDescription(const wchar_t* description, const wchar_t* provider);
  // Clears the selection; whether the platform did.
  bool ClearSelection();

private:
  // Takes the references and the platform list Build had built, and counts its drivers. When
  // counting fails, the list is destroyed with the half-made object, and SetupApiException is
  // thrown.
  NDiDrivers(NDiDevices* set, NDiDevice* device, DWORD driverType, NDriverInfoListHandle built);
  // Whether this object owns the platform list of the device element (null: the set) and type.
  bool Owns(const SP_DEVINFO_DATA* element, DWORD type) const;

  NRefPtr<NDiDevice> device;
  NRefPtr<NDiDevices> devices;
  DWORD driverType;
  DWORD count = 0;
  // Last, so that it is destroyed first: the platform list goes before the references it needs.
  NDriverInfoListHandle list;
};

} // namespace Native
} // namespace Tavrin
