#pragma once
// The provider: takes an inventory of the PC on the calling thread, one kind at a time.

#include "framework/CString.h"
#include "model/CpuRecords.h"
#include "model/IDeviceManager.h"
#include "provider/IDataProvider.h"

struct HKEY__;

class DATAPROVIDER_API DataProvider : public IDataProvider {
public:
  // Detects the computer kind and hands it to the device manager, which must outlive the provider.
  explicit DataProvider(IDeviceManager* deviceManager);
  DataProvider(const DataProvider& other);
  ~DataProvider() override;
  DataProvider& operator=(const DataProvider& other);

  void CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents) override;
  void CollectRecentDocumentsInfo(DocumentTypeInfoCollection& documents) override;
  void CollectApplications(ApplicationInfoCollection& applications) override;
  void CollectConnectedDevices(DeviceCollection& devices) override;
  MachineInfo* CollectMachineInfo() override;
  void CollectMonitorsInfo(MonitorCollection& monitors) override;
  void SetCancelCallback(void (*callback)()) override;

private:
  void CollectApplicationsInHKEY(HKEY__* root, ApplicationInfoCollection& applications);
  void CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents, CString folder);
  unsigned long FetchCpuInfoFromRegistry(CpuRegistryInfoCollection* processors);
  unsigned long FetchCpuInfoFromSystem(_CpuSystemInfo* system);
  CString GetLinkTargetPath(const wchar_t* linkPath);
  PCTypeInfo* GetPCType();

  IDeviceManager* deviceManager;
  void (*cancelCallback)();

  static const CString UninstallSoftwareKeyPath;
};
