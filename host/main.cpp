// inventory.exe: takes the inventory of this PC through DataProvider.dll and prints it.
#include "host/HostDeviceManager.h"
#include "native/errors/Exception.h"
#include "provider/DataProvider.h"

#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <memory>

int wmain() {
  // Only a successful initialisation is paired with CoUninitialize at the end.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int status = 0;
  try {
    HostDeviceManager devices;
    // The provider is given the device manager's address; declared after it, the provider is
    // destroyed first.
    std::unique_ptr<IDataProvider> provider(new DataProvider(&devices));
    // PCType can be null, and then the kind is printed as unknown.
    wprintf(L"PC type: %ls\n", devices.PCType() ? devices.PCType()->Kind().GetString() : L"unknown");
  } catch (Tavrin::Native::Exception& e) {
    // The code is printed as eight hexadecimal digits and the run exits with 1.
    fwprintf(stderr, L"error 0x%08lX: %ls\n", static_cast<unsigned long>(e.code), e.message.c_str());
    status = 1;
  }
  if (SUCCEEDED(com))
    CoUninitialize();
  return status;
}
