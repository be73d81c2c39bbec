#include "provider/DataProvider.h"

#include "native/hardware/SetupClassGuids.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

using Tavrin::Native::NDiDevice;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRefPtr;

// A machine with at least one battery present is a laptop. Every battery is visited.
PCTypeInfo* DataProvider::GetPCType() {
  CString kind = L"Desktop";
  NRefPtr<NDiDevices> batteries(
      new NDiDevices(&Tavrin::Native::SetupClass::Battery, DIGCF_PRESENT, nullptr, nullptr));
  for (DWORD index = 0;; ++index) {
    NRefPtr<NDiDevice> device = batteries->Device(index);
    if (device.IsNull())
      break;
    kind = L"Laptop";
  }
  return new PCTypeInfo(kind);
}
