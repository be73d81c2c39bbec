#pragma once
// A connected device as the host's device manager describes it, and the list of them. The
// collection never owns the devices: they stay with the device manager.

#include "framework/CString.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

#include <list>

class DATAMODEL_API DeviceInfo {
public:
  DeviceInfo(const wchar_t* instanceId, const wchar_t* className, const wchar_t* description);
  ~DeviceInfo();
  DeviceInfo(const DeviceInfo&) = delete;
  DeviceInfo& operator=(const DeviceInfo&) = delete;
  static long LiveObjects();

  const CString& InstanceId() const { return instanceId; }
  const CString& ClassName() const { return className; }
  const CString& Description() const { return description; }

private:
  CString instanceId, className, description;
  LiveToken live;
};

class DATAMODEL_API DeviceCollection {
public:
  DeviceCollection();
  virtual ~DeviceCollection();

  // Appends the pointer; the device is not transferred.
  void Add(DeviceInfo* device);

  // The devices, in the device manager's order. Emptying it frees no device.
  std::list<DeviceInfo*> Devices;
};
