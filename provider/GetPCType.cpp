#include "provider/DataProvider.h"

#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

#include <devguid.h>

using Tavrin::Native::NDiDevice;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRefPtr;

// A machine with at least one battery present is a laptop. Every battery is visited.
PCTypeInfo* DataProvider::GetPCType() {
  CString kind = L"Desktop";
  NRefPtr<NDiDevices> batteries(new NDiDevices(&GUID_DEVCLASS_BATTERY, DIGCF_PRESENT, nullptr, nullptr));
  for (DWORD index = 0;; ++index) {
    NRefPtr<NDiDevice> device = batteries->Device(index);
    if (device.IsNull())
      break;
    kind = L"Laptop";
  }
  return new PCTypeInfo(kind);
}
