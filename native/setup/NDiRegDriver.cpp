/*
 * Moves a driver's identity between three places: a device's driver key (through NDiDevice), a
 * driver list entry (through its detail) and any registry key (through Load and Save). Matches
 * compares two such records. NDiRegDrivers loads every driver key of a setup class and searches
 * them with Matches, where the first hit wins.
 */
#include "native/setup/NDiRegDriver.h"

#include "native/registry/NRegistryKey.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDriver.h"
#include "native/setup/NDiDriverDetail.h"
#include "native/setup/SetupApi.h"
#include "native/system/NPath.h"

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

bool EqualNoCase(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

} // namespace

const wchar_t NDiRegDriver::DriverDescValue[] = L"DriverDesc";
const wchar_t NDiRegDriver::InfPathValue[] = L"InfPath";
const wchar_t NDiRegDriver::InfSectionValue[] = L"InfSection";
const wchar_t NDiRegDriver::MatchingDeviceIdValue[] = L"MatchingDeviceId";

NDiRegDriver::NDiRegDriver() = default;

NDiRegDriver::NDiRegDriver(NDiDevice* device, DWORD scope, DWORD hardwareProfile)
    : driverDesc(device->ReadDriverKeyValue(DriverDescValue, scope, hardwareProfile)),
      infPath(device->ReadDriverKeyValue(InfPathValue, scope, hardwareProfile)),
      infSection(device->ReadDriverKeyValue(InfSectionValue, scope, hardwareProfile)),
      matchingDeviceId(device->ReadDriverKeyValue(MatchingDeviceIdValue, scope, hardwareProfile)) {}

// Without a detail only the description is filled, and the other three texts stay empty.
NDiRegDriver::NDiRegDriver(NDiDriver* driver) : driverDesc(driver->Description()) {
  NRefPtr<NDiDriverDetail> detail = driver->Detail();
  if (detail.IsNull())
    return;
  // The folder is dropped so the value compares equal to the registry's InfPath, which holds the
  // bare file name.
  infPath = NPath(detail->InfFileName()).GetFileName();
  infSection = detail->SectionName();
  matchingDeviceId = detail->HardwareId();
}

NDiRegDriver::~NDiRegDriver() = default;

bool NDiRegDriver::Load(HKEY parent, const wchar_t* subKey) {
  const NRegistryKey key(parent, subKey, KEY_READ);
  if (!key.IsOpen())
    return false;
  driverDesc = key.GetString(DriverDescValue);
  infPath = key.GetString(InfPathValue);
  infSection = key.GetString(InfSectionValue);
  matchingDeviceId = key.GetString(MatchingDeviceIdValue);
  // All four values are read even when the INF file or section is missing; the false result lets
  // LoadClass skip the record.
  return !infPath.empty() && !infSection.empty();
}

bool NDiRegDriver::Save(HKEY parent, const wchar_t* subKey) const {
  NRegistryKey key(NRegistryKey::Create(parent, subKey, KEY_WRITE, nullptr, 0, nullptr, nullptr));
  if (!key.IsOpen())
    return false;
  bool written = key.SetString(DriverDescValue, driverDesc.c_str()) &&
                 key.SetString(InfPathValue, infPath.c_str()) &&
                 key.SetString(InfSectionValue, infSection.c_str());
  // An empty matching id is not written, so Load reads it back empty and Matches then ignores ids
  // for that record.
  if (written && !matchingDeviceId.empty())
    written = key.SetString(MatchingDeviceIdValue, matchingDeviceId.c_str());
  return written;
}

bool NDiRegDriver::Matches(const NDiRegDriver& other) const {
  if (!EqualNoCase(driverDesc, other.driverDesc) || !EqualNoCase(infPath, other.infPath) ||
      !EqualNoCase(infSection, other.infSection))
    return false;
  // Example: two records equal in the first three texts match when their ids are A and empty, but
  // not when they are A and B.
  if (matchingDeviceId.empty() || other.matchingDeviceId.empty())
    return true;
  return EqualNoCase(matchingDeviceId, other.matchingDeviceId);
}

NDiRegDrivers::NDiRegDrivers() = default;

NDiRegDrivers::~NDiRegDrivers() = default;

bool NDiRegDrivers::LoadClass(const GUID* classGuid) {
  const NRegistryKey classKey(SetupApi().SetupDiOpenClassRegKey(classGuid, KEY_READ));
  if (!classKey.IsOpen())
    return false;
  std::wstring name;
  // A driver key whose name cannot be read (the class changed meanwhile) is passed over.
  for (DWORD index = 0; classKey.NextSubKey(index, name); ++index) {
    // Each index gets a fresh record, so a key that fails Load leaves nothing in drivers.
    NRefPtr<NDiRegDriver> driver = new NDiRegDriver();
    if (driver->Load(classKey.Handle(), name.c_str()))
      drivers.push_back(driver);
  }
  // True once the class key opened, even when no driver key qualified.
  return true;
}

NDiRegDrivers::List::const_iterator NDiRegDrivers::Find(const NDiRegDriver& registered) const {
  // Scans in stored order and returns the first match, even when a later record also matches.
  for (auto position = drivers.begin(); position != drivers.end(); ++position) {
    if ((*position)->Matches(registered))
      return position;
  }
  return drivers.end();
}

} // namespace Native
} // namespace Tavrin
