#pragma once
// The install parameters of one driver (rank, flags), read at construction and written back by
// Set; the caller changes the record in between.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

class NDiDriver;

class NDiDriverInstallParams : public NRefCount {
public:
  // Takes the reference and reads the record; a failing read leaves it holding only its cbSize.
  explicit NDiDriverInstallParams(NDiDriver* driver);
  ~NDiDriverInstallParams() override;

  // SetupDiGetDriverInstallParamsW / SetupDiSetDriverInstallParamsW; whether the platform took it.
  bool Get();
  bool Set();

  DWORD Rank() const { return params.Rank; }
  DWORD Flags() const { return params.Flags; }
  SP_DRVINSTALL_PARAMS& Params() { return params; }
  const SP_DRVINSTALL_PARAMS& Params() const { return params; }

private:
  NRefPtr<NDiDriver> driver;
  SP_DRVINSTALL_PARAMS params;
};

} // namespace Native
} // namespace Tavrin
