#pragma once
// The processors of a machine: the registry's records and the system's processor information.

#include "framework/CString.h"
#include "model/CpuRecords.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

class DATAMODEL_API CpuInfo {
public:
  // Takes ownership of both.
  CpuInfo(CpuRegistryInfoCollection* registry, _CpuSystemInfo* system);
  ~CpuInfo();
  CpuInfo(const CpuInfo&) = delete;
  CpuInfo& operator=(const CpuInfo&) = delete;
  static long LiveObjects();

  const CpuRegistryInfoCollection& Processors() const { return *registry; }
  const _CpuSystemInfo& System() const { return *system; }

  // The processor key under HKEY_LOCAL_MACHINE (ending in a backslash; a subkey name is appended
  // directly) and the value names of one processor's subkey.
  static const CString ProcessorsKeyPath;
  static const CString FrequencyValue;
  static const CString IdentifierValue;
  static const CString PlatformIdValue;
  static const CString ProcessorNameValue;
  static const CString VendorIdValue;

private:
  CpuRegistryInfoCollection* registry;
  _CpuSystemInfo* system;
  LiveToken live;
};
