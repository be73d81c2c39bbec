#pragma once
// The provider's abstract interface. A host calls the provider through this table of virtual
// operations only; their order is binding.

#include "model/ApplicationInfo.h"
#include "model/DeviceInfo.h"
#include "model/DocumentTypeInfo.h"
#include "model/MachineInfo.h"
#include "model/Monitor.h"
#include "provider/ProviderApi.h"

class DATAPROVIDER_API IDataProvider {
public:
  IDataProvider();
  IDataProvider(const IDataProvider& other);
  virtual ~IDataProvider();
  IDataProvider& operator=(const IDataProvider& other);

  // Empties the collection, then counts the documents of the user's documents folder and every
  // folder below it by type.
  virtual void CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents) = 0;
  // Adds the documents the user opened recently to the counts, by type.
  virtual void CollectRecentDocumentsInfo(DocumentTypeInfoCollection& documents) = 0;
  // Adds the installed applications that the collection does not hold yet.
  virtual void CollectApplications(ApplicationInfoCollection& applications) = 0;
  // Replaces the collection's devices with the device manager's list.
  virtual void CollectConnectedDevices(DeviceCollection& devices) = 0;
  // A new MachineInfo, owned by the caller.
  virtual MachineInfo* CollectMachineInfo() = 0;
  // Appends the monitors of the desktop.
  virtual void CollectMonitorsInfo(MonitorCollection& monitors) = 0;
  // The function the collectors call at their polls; it cancels by throwing
  // Tavrin::Native::OperationCanceledException. Null switches cancellation off.
  virtual void SetCancelCallback(void (*callback)()) = 0;
};
