#pragma once
// The driver a device has installed, as the registry remembers it: the values "DriverDesc",
// "InfPath" (the INF file's name without folder), "InfSection" and "MatchingDeviceId" of the
// device's driver key. NDiRegDrivers holds those of every driver key of a setup class.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"

#include <string>
#include <vector>

struct HKEY__;
struct _GUID;

namespace Tavrin {
namespace Native {

class NDiDevice;
class NDiDriver;

class NDiRegDriver : public NRefCount {
public:
  static const wchar_t DriverDescValue[];
  static const wchar_t InfPathValue[];
  static const wchar_t InfSectionValue[];
  static const wchar_t MatchingDeviceIdValue[];

  // Four empty texts.
  NDiRegDriver();
  // The four values of the device's driver key; throws SetupApiException when the device has no
  // driver key. Missing values give empty texts.
  NDiRegDriver(NDiDevice* device, unsigned long scope, unsigned long hardwareProfile);
  // What the registry would record for the driver: its description, and from its detail the INF
  // file's name, the section and the matched hardware id.
  explicit NDiRegDriver(NDiDriver* driver);
  ~NDiRegDriver() override;

  // Reads the four values of parent\subKey (missing ones give empty texts); true when the INF
  // file and section are both known. False when the key does not open.
  bool Load(HKEY__* parent, const wchar_t* subKey);
  // Creates or opens parent\subKey and writes the values (the matching id only when there is one),
  // stopping at the first failure; whether every write succeeded.
  bool Save(HKEY__* parent, const wchar_t* subKey) const;
  // Description, INF file and section equal regardless of case, and the matching ids too unless
  // either side has none.
  bool Matches(const NDiRegDriver& other) const;

  std::wstring driverDesc;
  std::wstring infPath;
  std::wstring infSection;
  std::wstring matchingDeviceId;
};

class NDiRegDrivers : public NRefCount {
public:
  using List = std::vector<NRefPtr<NDiRegDriver>>;

  NDiRegDrivers();
  ~NDiRegDrivers() override;

  // Appends the drivers of every driver key of the setup class that names an INF file and
  // section; a key whose name cannot be read is passed over. False when the class key does not
  // open.
  bool LoadClass(const _GUID* classGuid);
  // The first stored driver that Matches the record, or end().
  List::const_iterator Find(const NDiRegDriver& registered) const;

  List drivers;
};

} // namespace Native
} // namespace Tavrin
