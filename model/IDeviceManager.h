#pragma once
// The host's device manager, as the provider sees it. The host implements it and hands it to the
// provider, which never owns or destroys it. The order of the operations is binding: the
// provider calls IsMonitoringEnabled, SetPCType, StartMonitoring and GetConnectedDevices through
// this table.

#include <list>

class DeviceInfo;
class PCTypeInfo;

class IDeviceManager {
public:
  virtual ~IDeviceManager() = default;
  // Builds the device manager's list of devices; answers whether it could.
  virtual bool Initialize() = 0;
  // Releases the devices it holds.
  virtual void Shutdown() = 0;
  // Builds the list of devices afresh.
  virtual void Refresh() = 0;
  virtual unsigned long GetDeviceCount() = 0;
  // Whether the host wants devices watched; asked by the provider once it is constructed.
  virtual bool IsMonitoringEnabled() = 0;
  // The computer kind that the provider found. The device manager owns it from then on.
  virtual void SetPCType(PCTypeInfo* pcType) = 0;
  // Starts watching devices; called by the provider when IsMonitoringEnabled answered true.
  virtual bool StartMonitoring() = 0;
  // The connected devices, which stay owned by the device manager.
  virtual std::list<DeviceInfo*> GetConnectedDevices() = 0;
};
