#pragma once
// One driver of a driver list (its SP_DRVINFO_DATA_W), valid only in the list it holds a counted
// reference to.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"
#include "native/setup/NDiDrivers.h"

#include <string>

namespace Tavrin {
namespace Native {

class IClassInstallParams;
class NDiDriverDetail;

class NDiDriver : public NRefCount {
public:
  // Takes the reference; the record is prepared as by Prepare.
  explicit NDiDriver(NDiDrivers* owner);
  ~NDiDriver() override;
  // Zero-fills a record and sets its cbSize: the version 2 size on NT, else the version 1 size.
  static void Prepare(SP_DRVINFO_DATA_V2_W& data);

  SP_DRVINFO_DATA_W* Data() { return reinterpret_cast<SP_DRVINFO_DATA_W*>(&data); }
  // The description in the record, up to its terminator or the end of its array: the platform
  // fills the array, and a text that fills it whole has no terminator.
  std::wstring Description() const;
  NDiDrivers* Owner() const { return owner.Get(); }

  // The driver's INF file, section and ids; null when the platform gives no detail block. Throws
  // SetupApiException when the detail cannot be read.
  NRefPtr<NDiDriverDetail> Detail();
  // Whether the driver key of the list's device (of any device of the set, for a class list)
  // records this driver. Throws SetupApiException when a device has no driver key.
  bool IsInstalled(DWORD scope, DWORD hardwareProfile);
  // The same driver node of the platform's list.
  bool IsSameDriver(const NDiDriver& other) const { return data.Reserved == other.data.Reserved; }

  // Each reports whether the platform did it.
  bool Select();
  bool Deselect();
  // Installs the device's selected driver (SetupDiInstallDevice). An exception of the device's
  // install-message handler comes out here.
  bool Install();

  // As for devices (NDiDevice), with this driver's list's device data.
  void SetClassInstallParams(const IClassInstallParams& params);
  bool CallClassInstaller(DI_FUNCTION function, bool quiet);
  bool ApplyClassInstallParams(const IClassInstallParams& params, bool quiet);

private:
  // The platform record is packed; keep its fields on their natural boundaries all the same.
  alignas(8) SP_DRVINFO_DATA_V2_W data;
  NRefPtr<NDiDrivers> owner;
};

} // namespace Native
} // namespace Tavrin
