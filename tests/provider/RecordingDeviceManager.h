/*
 * Stands in for the provider's device manager in tests. Each call appends its name to calls, in
 * order. Answers come from the public fields, and IsMonitoringEnabled throws while
 * throwOnMonitoring is set. PC types handed over are kept and freed with the manager.
 */
#pragma once
// A device manager that records the provider's calls, answers as scripted, and can throw.

#include "model/DeviceInfo.h"
#include "model/IDeviceManager.h"
#include "model/MachineParts.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class RecordingDeviceManager : public IDeviceManager {
public:
  // Each comma expression records the call, then returns the fixed answer.
  bool Initialize() override { return Record("Initialize"), true; }
  void Shutdown() override { Record("Shutdown"); }
  void Refresh() override { Record("Refresh"); }
  unsigned long GetDeviceCount() override { return Record("GetDeviceCount"), 0; }
  bool IsMonitoringEnabled() override {
    Record("IsMonitoringEnabled");
    if (throwOnMonitoring)
      throw std::runtime_error("device manager failed");
    return monitoring;
  }
  // Takes ownership of kind. Tests read the handed kinds from pcTypes in arrival order.
  void SetPCType(PCTypeInfo* kind) override {
    Record("SetPCType");
    pcTypes.emplace_back(kind);
  }
  bool StartMonitoring() override { return Record("StartMonitoring"), true; }
  std::list<DeviceInfo*> GetConnectedDevices() override {
    Record("GetConnectedDevices");
    return devices;
  }

  std::vector<std::string> calls;
  std::vector<std::unique_ptr<PCTypeInfo>> pcTypes; // owned, as the interface says
  std::list<DeviceInfo*> devices;
  bool monitoring = false;
  bool throwOnMonitoring = false;

private:
  void Record(const char* call) { calls.push_back(call); }
};
