/*
 * Builds, shares and queries Setup API driver lists. Build first looks in the set's driverLists
 * for a live object owning the same element and type, and asks the platform to build a list only
 * when none does. The constructor counts the drivers and registers the object there; the
 * destructor unregisters it. Drivers are fetched by index through EnumerationStep. Find and
 * FindInstalled compare them with NDiRegDriver records. The selection methods go through the
 * platform's selected-driver slot and read it back with SelectedDriver.
 */
#include "native/setup/NDiDrivers.h"

#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDeviceInstallParams.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiDriver.h"
#include "native/setup/NDiDriverDetail.h"
#include "native/setup/NDiRegDriver.h"
#include "native/setup/SetupApi.h"
#include "native/setup/SetupApiError.h"
#include "native/system/NPath.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

namespace Tavrin {
namespace Native {

namespace {

bool EqualNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b) == 0; }
bool EqualNoCase(const std::wstring& a, const wchar_t* b) { return EqualNoCase(a.c_str(), b); }

} // namespace

NRefPtr<NDiDrivers> NDiDrivers::Build(NDiDevices* set, NDiDevice* device, DWORD driverType) {
  // A null element stands for the set's own list; Owns compares it and the platform receives it
  // unchanged.
  SP_DEVINFO_DATA* element = device ? device->Data() : nullptr;
  for (NDiDrivers* live : set->driverLists) {
    if (live->Owns(element, driverType))
      return live;
  }
  // Reached only when no live object owns this element and type, so no second platform list is
  // requested for them.
  if (!SetupApi().SetupDiBuildDriverInfoList(set->Handle(), element, driverType))
    return NRefPtr<NDiDrivers>();
  // Owned from here on, also when the object cannot be made.
  NDriverInfoListHandle built(DriverInfoList{set->Handle(), element, driverType});
  return new NDiDrivers(set, device, driverType, std::move(built));
}

NDiDrivers::NDiDrivers(NDiDevices* set, NDiDevice* device, DWORD driverType, NDriverInfoListHandle built)
    : device(device), devices(set), driverType(driverType), list(std::move(built)) {
  // One scratch record is reused for every index, because counting needs only whether each call
  // succeeded.
  alignas(8) SP_DRVINFO_DATA_V2_W local;
  NDiDriver::Prepare(local);
  // Walks indexes 0, 1, 2 and so on until ERROR_NO_MORE_ITEMS. With three drivers the calls at 0
  // to 2 succeed and 3 ends the walk, so count is 3. Any other failure throws before the object
  // registers itself.
  count = EnumerateRecords([&](DWORD index) {
            return SetupApi().SetupDiEnumDriverInfoW(SetHandle(), DeviceData(), driverType, index,
                                                     reinterpret_cast<SP_DRVINFO_DATA_W*>(&local));
          }).Count();
  // Registered only after counting succeeded, so a throwing constructor leaves no pointer to
  // itself in driverLists.
  devices->driverLists.push_back(this);
}

NDiDrivers::~NDiDrivers() {
  std::vector<NDiDrivers*>& lists = devices->driverLists;
  // Unregisters, so Build stops handing out this object; the platform list goes afterwards with
  // the list member.
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

bool NDiDrivers::Owns(const SP_DEVINFO_DATA* element, DWORD type) const {
  const SP_DEVINFO_DATA* own = DeviceData();
  // A device list never matches a set list. Two device lists match when the element's Reserved
  // fields agree.
  if (type != driverType || (own == nullptr) != (element == nullptr))
    return false;
  // The platform's identity of an element in its set.
  return !own || own->Reserved == element->Reserved;
}

HDEVINFO NDiDrivers::SetHandle() const { return devices->Handle(); }

SP_DEVINFO_DATA* NDiDrivers::DeviceData() const { return device.IsNull() ? nullptr : device->Data(); }

NRefPtr<NDiDriver> NDiDrivers::Driver(DWORD index) {
  // A fresh record for each call. Past the last driver it is dropped and null is returned, which
  // ends the Drivers() range.
  NRefPtr<NDiDriver> driver = new NDiDriver(this);
  if (EnumerationStep([&] {
        return SetupApi().SetupDiEnumDriverInfoW(SetHandle(), DeviceData(), driverType, index,
                                                 driver->Data());
      }))
    return driver;
  return NRefPtr<NDiDriver>();
}

NDiEnumeration<NRefPtr<NDiDriver>> NDiDrivers::Drivers() {
  // The lambda holds a counted reference, so the list outlives any range still being walked.
  return NDiEnumeration<NRefPtr<NDiDriver>>(
      [list = NRefPtr<NDiDrivers>(this)](DWORD index) { return list->Driver(index); });
}

NRefPtr<NDiDeviceInstallParams> NDiDrivers::DeviceInstallParams() {
  // A device's own class list belongs to the device as much as its compatible list does.
  return new NDiDeviceInstallParams(devices.Get(), device.Get());
}

// Filters by description first, so the detail record is read only for drivers that already share
// the description.
NRefPtr<NDiDriver> NDiDrivers::Find(const NDiRegDriver& registered) {
  if (registered.infPath.empty() || registered.infSection.empty())
    return NRefPtr<NDiDriver>();
  struct Candidate {
    NRefPtr<NDiDriver> driver;
    NRefPtr<NDiDriverDetail> detail;
  };
  std::vector<Candidate> candidates;
  for (const NRefPtr<NDiDriver>& driver : Drivers()) {
    if (!EqualNoCase(registered.driverDesc, driver->Description().c_str()))
      continue;
    NRefPtr<NDiDriverDetail> detail = driver->Detail();
    // The registry keeps the INF name without its folder, so only the file name of the detail's
    // full path is compared.
    if (detail.IsNull() ||
        !EqualNoCase(registered.infPath, NPath(detail->InfFileName()).GetFileName().c_str()) ||
        !EqualNoCase(registered.infSection, detail->SectionName()))
      continue;
    candidates.push_back(Candidate{driver, detail});
  }
  if (candidates.empty())
    return NRefPtr<NDiDriver>();
  // Example: two candidates with hardware ids A and B and a remembered id of B give the second. A
  // remembered id of C, or none, gives the first.
  if (!registered.matchingDeviceId.empty()) {
    for (const Candidate& candidate : candidates) {
      if (EqualNoCase(registered.matchingDeviceId, candidate.detail->HardwareId()))
        return candidate.driver;
    }
  }
  return candidates.front().driver;
}

NRefPtr<NDiDriver> NDiDrivers::FindInstalled(DWORD scope, DWORD hardwareProfile) {
  if (!IsCompatibleList())
    return NRefPtr<NDiDriver>();
  // Each driver is turned into what the registry would record and compared by Matches, so a
  // missing matching id on either side does not prevent a match.
  const NDiRegDriver registered(device.Get(), scope, hardwareProfile);
  for (const NRefPtr<NDiDriver>& driver : Drivers()) {
    if (registered.Matches(NDiRegDriver(driver.Get())))
      return driver;
  }
  return NRefPtr<NDiDriver>();
}

NRefPtr<NDiDriver> NDiDrivers::SelectedDriver() {
  NRefPtr<NDiDriver> driver = new NDiDriver(this);
  // The platform fills the new record with the current selection; when there is none the call
  // fails and null is returned.
  if (!SetupApi().SetupDiGetSelectedDriverW(SetHandle(), DeviceData(), driver->Data()))
    return NRefPtr<NDiDriver>();
  return driver;
}

NRefPtr<NDiDriver> NDiDrivers::SelectInteractively() {
  // The call changes the platform's selection without returning a driver, so the choice is read
  // back from the selection.
  if (!SetupApi().SetupDiSelectDevice(SetHandle(), DeviceData()))
    return NRefPtr<NDiDriver>();
  return SelectedDriver();
}

NRefPtr<NDiDriver> NDiDrivers::SelectByDescription(const wchar_t* description, const wchar_t* provider) {
  // Reserved 0 asks the platform to find the driver by its texts.
  alignas(8) SP_DRVINFO_DATA_V2_W wanted;
  // Zeroing also keeps both texts terminated. wcsncpy with room LINE_LEN - 1 never touches the
  // last character, so a 300-character description keeps its first 255 characters and a zero.
  std::memset(&wanted, 0, sizeof(wanted));
  wanted.cbSize = sizeof(wanted);
  wanted.DriverType = driverType;
  const std::size_t room = LINE_LEN - 1;
  if (description && *description)
    std::wcsncpy(wanted.Description, description, room);
  if (provider && *provider)
    std::wcsncpy(wanted.ProviderName, provider, room);
  if (!SetupApi().SetupDiSetSelectedDriverW(SetHandle(), DeviceData(),
                                            reinterpret_cast<SP_DRVINFO_DATA_W*>(&wanted)))
    return NRefPtr<NDiDriver>();
  return SelectedDriver();
}

bool NDiDrivers::ClearSelection() {
  // A null record clears the selection instead of choosing a driver.
  return SetupApi().SetupDiSetSelectedDriverW(SetHandle(), DeviceData(), nullptr) != FALSE;
}

} // namespace Native
} // namespace Tavrin
