// The smallest host: a device manager of its own, one provider, the computer kind and the
// monitors. Cancellation goes through a callback that throws OperationCanceledException.
#include "model/DeviceInfo.h"
#include "model/IDeviceManager.h"
#include "model/MachineParts.h"
#include "native/core/Exception.h"
#include "provider/DataProvider.h"

#include <objbase.h>

#include <cstdio>
#include <list>
#include <memory>

// Knows no devices; keeps the computer kind the provider hands it.
class TrivialDeviceManager : public IDeviceManager {
public:
  bool Initialize() override { return true; }
  void Shutdown() override {}
  void Refresh() override {}
  unsigned long GetDeviceCount() override { return 0; }
  bool IsMonitoringEnabled() override { return false; }
  void SetPCType(PCTypeInfo* kind) override { pcType.reset(kind); } // ours from now on
  bool StartMonitoring() override { return false; }
  std::list<DeviceInfo*> GetConnectedDevices() override { return {}; }

  std::unique_ptr<PCTypeInfo> pcType;
};

namespace {

volatile bool stopRequested = false;

// Called by the provider on this thread at its polls; cancels by throwing.
void CancelWhenAsked() {
  if (stopRequested)
    throw Tavrin::Native::OperationCanceledException();
}

} // namespace

int main() {
  // The provider resolves shortcuts through the shell: COM must be initialised on this thread.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    return 1;
  int status = 0;
  try {
    TrivialDeviceManager devices; // must outlive the provider
    DataProvider provider(&devices);
    provider.SetCancelCallback(CancelWhenAsked);

    std::printf("PC type: %ls\n", devices.pcType ? devices.pcType->Kind().GetString() : L"unknown");
    MonitorCollection monitors;
    provider.CollectMonitorsInfo(monitors);
    for (int i = 0; i < monitors.GetCount(); ++i)
      std::printf("Monitor: %ux%u\n", static_cast<unsigned>(monitors.GetAt(i)->Width()),
                  static_cast<unsigned>(monitors.GetAt(i)->Height()));
  } catch (const Tavrin::Native::OperationCanceledException&) {
    std::fprintf(stderr, "cancelled\n");
    status = 130;
  } catch (const Tavrin::Native::Exception& error) {
    std::fprintf(stderr, "error 0x%08lX: %ls\n", static_cast<unsigned long>(error.code),
                 error.message.c_str());
    status = 1;
  }
  CoUninitialize();
  return status;
}
