#pragma once
// A device manager for hosts that do not track devices: it lists none, never monitors, and keeps
// the computer kind that the provider hands it.

#include "model/IDeviceManager.h"
#include "model/MachineParts.h"

#include <memory>

class NullDeviceManager : public IDeviceManager {
public:
  bool Initialize() override { return true; }
  void Shutdown() override {}
  void Refresh() override {}
  unsigned long GetDeviceCount() override { return 0; }
  bool IsMonitoringEnabled() override { return false; }
  void SetPCType(PCTypeInfo* kind) override { pcType.reset(kind); }
  bool StartMonitoring() override { return false; }
  std::list<DeviceInfo*> GetConnectedDevices() override { return {}; }

  // The kind the provider found, or null before a provider was made.
  const PCTypeInfo* PCType() const { return pcType.get(); }

private:
  std::unique_ptr<PCTypeInfo> pcType;
};
