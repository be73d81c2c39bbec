#include "provider/DataProvider.h"

// Replaces the collection's list with the device manager's, in its order. Only list nodes are
// freed: the devices belong to the device manager.
void DataProvider::CollectConnectedDevices(DeviceCollection& devices) {
  devices.Devices.clear();
  std::list<DeviceInfo*> connected = deviceManager->GetConnectedDevices();
  for (DeviceInfo* device : connected)
    devices.Add(device);
}
