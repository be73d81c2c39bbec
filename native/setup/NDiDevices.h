#pragma once
// A Setup API device information set, shared through NRefPtr. Devices and interfaces of the set
// hold counted references to it, so the set lives until its last element object is gone.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"
#include "native/hardware/NGuid.h"
#include "native/hardware/NHardwareTree.h"
#include "native/setup/NDiEnumeration.h"
#include "native/setup/SetupApiHandles.h"

#include <windows.h>

#include <setupapi.h>

#include <memory>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

class IClassInstallParams;
class NDiDevice;
class NDiInterface;
class NDiInterfaceDetail;
class NDiDeviceInstallParams;
class NDiDrivers;

class NDiDevices : public NRefCount {
public:
  // The answer of the index searches when nothing matches.
  static constexpr DWORD NotFound = 0xFFFFFFFF;

  // Holds no set and is never valid.
  NDiDevices();
  // The devices of a setup class (SetupDiGetClassDevsW); flags pass unchanged, an empty enumerator
  // counts as none. Throws SetupApiException when the set cannot be built.
  NDiDevices(const GUID* classGuid, DWORD flags, const wchar_t* enumerator, HWND parent);
  // An empty set (SetupDiCreateDeviceInfoList), restricted to the class when one is given.
  // Throws SetupApiException when the set cannot be made.
  NDiDevices(const GUID* classGuid, HWND parent);
  // Never throws: a set that cannot be destroyed is reported through Trace.
  ~NDiDevices() override;

  bool IsValid() const { return handle.IsValid(); }
  HDEVINFO Handle() const { return handle.Get(); }
  // The interface class the set was made for (DIGCF_DEVICEINTERFACE; GUID_NULL when it was made
  // for none). A set made without DIGCF_DEVICEINTERFACE has none: the thread's last error becomes
  // ERROR_NO_ASSOCIATED_CLASS and SetupApiException is thrown.
  NGuid InterfaceClass() const;
  // The setup class the set is restricted to (GUID_NULL for none). Throws SetupApiException when
  // the platform cannot tell.
  NGuid ListClass() const;
  // The kept interface class of an interface set, else ListClass().
  NGuid ClassGuid() const;

  // The number of devices in the set. Throws SetupApiException when enumerating fails.
  DWORD Count() const;
  // The device at an index in the set's order, or null past the last one. Throws
  // SetupApiException when enumerating fails for another reason.
  NRefPtr<NDiDevice> Device(DWORD index);
  // Every device of the set in its order, through Device(): for (auto& device : set->Devices()).
  // The range holds a counted reference to the set.
  NDiEnumeration<NRefPtr<NDiDevice>> Devices();
  // The set's selected device, or null when none is selected; any other failure throws
  // SetupApiException.
  NRefPtr<NDiDevice> SelectedDevice();
  // The device with the instance id, added to the set unless it is in it already. Throws
  // SetupApiException when the device cannot be opened.
  NRefPtr<NDiDevice> OpenDevice(const wchar_t* instanceId, DWORD openFlags, HWND parent);
  // The device of a hardware-tree node, by the node's device instance id, as above.
  NRefPtr<NDiDevice> OpenDevice(NHardwareTree::Node node, DWORD openFlags, HWND parent);
  // A new device element (SetupDiCreateDeviceInfoW) of the class, or of ListClass() when
  // classGuid is null. Throws SetupApiException when it cannot be made.
  NRefPtr<NDiDevice> CreateDevice(const wchar_t* name, const wchar_t* description, DWORD creationFlags,
                                  const GUID* classGuid, HWND parent);

  // The index of the first device whose instance id equals the text regardless of case, or
  // NotFound (also for a null text).
  DWORD IndexOf(const wchar_t* instanceId);
  // The index of the first device with the same device node (DevInst), or NotFound.
  DWORD IndexOf(const SP_DEVINFO_DATA& data) const;

  // Opens every device of the other set into this one, by instance id.
  void AddDevices(NDiDevices& other);
  // A new set of the same class (or without class when the class cannot be told) holding the
  // devices of this set that carry one of the hardware ids, compared regardless of case.
  NRefPtr<NDiDevices> SelectByHardwareIds(const std::vector<std::wstring>& ids, HWND parent);
  // A new set of the same class (or without class when the class cannot be told) holding the
  // devices of this set that the other set does not hold (all of them when other is null). Devices
  // are told apart by their device node.
  NRefPtr<NDiDevices> Except(NRefPtr<NDiDevices> other, HWND parent);

  // Opens into this set every device, and for an interface set every interface, that a fresh
  // enumeration of the set's class finds (DIGCF_DEVICEINTERFACE is added for an interface set).
  // True when every one was opened; a failed open throws SetupApiException.
  bool AddClassDevices(DWORD flags, const wchar_t* enumerator);
  // The interface at an index among the interfaces of the class (the kept interface class when
  // interfaceClass is null), of one device or of the whole set; null past the last one. Throws
  // SetupApiException when the set has no interface class to use or enumerating fails.
  NRefPtr<NDiInterface> Interface(DWORD index, NDiDevice* device, const GUID* interfaceClass);
  // Every such interface in order, through Interface(); the range holds counted references to the
  // set and the device.
  NDiEnumeration<NRefPtr<NDiInterface>> Interfaces(NDiDevice* device, const GUID* interfaceClass);
  // The interface with the device path, added to the set. Throws SetupApiException when it
  // cannot be opened.
  NRefPtr<NDiInterface> OpenInterface(const wchar_t* devicePath);
  // The index of the first interface of the kept interface class whose device path equals the
  // path regardless of case, or NotFound (also for a null path).
  DWORD IndexOfInterface(const wchar_t* devicePath);
  DWORD IndexOfInterface(const NDiInterfaceDetail& detail);
  // The set's own install parameters (no device).
  NRefPtr<NDiDeviceInstallParams> InstallParams();
  // Class-installer calls for the whole set, as those of NDiDevice.
  void SetClassInstallParams(const IClassInstallParams& params);
  bool CallClassInstaller(DI_FUNCTION function, bool quiet);
  bool ApplyClassInstallParams(const IClassInstallParams& params, bool quiet);

  // Builds the set's class driver list, or gives the list object that owns it already (see
  // NDiDrivers::Build). Throws SetupApiException when the platform cannot.
  NRefPtr<NDiDrivers> BuildDriverList();

private:
  friend class NDiDrivers;

  // An empty set for SelectByHardwareIds and Except: of this set's class when it can be told,
  // else without class.
  NRefPtr<NDiDevices> EmptyLike(HWND parent) const;

  NDeviceInfoSetHandle handle;
  std::unique_ptr<GUID> interfaceClass;
  // The objects that own the set's platform driver lists, one per device element and type; each
  // adds itself when made and removes itself when destroyed.
  std::vector<NDiDrivers*> driverLists;
};

} // namespace Native
} // namespace Tavrin
