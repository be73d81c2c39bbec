#pragma once
// The inventory host's device manager: lists the devices present on the machine through the
// Setup API, and keeps the computer kind that the provider hands it.

#include "model/DeviceInfo.h"
#include "model/IDeviceManager.h"
#include "model/MachineParts.h"

#include <list>
#include <memory>
#include <vector>

class HostDeviceManager : public IDeviceManager {
public:
  HostDeviceManager() = default;
  ~HostDeviceManager() override;

  bool Initialize() override;
  void Shutdown() override;
  void Refresh() override;
  unsigned long GetDeviceCount() override;
  bool IsMonitoringEnabled() override { return false; }
  void SetPCType(PCTypeInfo* pcType) override;
  bool StartMonitoring() override { return false; }
  std::list<DeviceInfo*> GetConnectedDevices() override;

  // The kind the provider found, or null before a provider was made.
  const PCTypeInfo* PCType() const { return pcType.get(); }

private:
  std::unique_ptr<PCTypeInfo> pcType;
  std::vector<std::unique_ptr<DeviceInfo>> devices;
  bool listed = false;
};
