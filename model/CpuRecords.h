#pragma once
// The processor records that the provider reads and a CpuInfo takes over.

#include "framework/CString.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

#include <cstdint>
#include <list>

// The number a record holds for a value that could not be read.
constexpr uint32_t UnavailableNumber = 0xFFFFFFFF;

// One processor as the registry describes it. Numbers that cannot be read are UnavailableNumber,
// texts that cannot be read are empty.
struct DATAMODEL_API _CpuRegistryInfo {
  _CpuRegistryInfo();
  ~_CpuRegistryInfo();
  static long LiveObjects();

  uint32_t Frequency;
  CString Identifier;
  uint32_t PlatformId;
  CString ProcessorName;
  CString VendorId;

private:
  LiveToken live;
};

// Owns its records, in the registry's order.
class DATAMODEL_API CpuRegistryInfoCollection : public std::list<_CpuRegistryInfo*> {
public:
  CpuRegistryInfoCollection();
  virtual ~CpuRegistryInfoCollection();
  CpuRegistryInfoCollection(const CpuRegistryInfoCollection&) = delete;
  CpuRegistryInfoCollection& operator=(const CpuRegistryInfoCollection&) = delete;
  static long LiveObjects();

  void Add(_CpuRegistryInfo* record);
  // Deletes every record, front to back, and empties the list.
  void Clear();

private:
  LiveToken live;
};

// The processor part of the system information; its maker zero-fills it.
struct _CpuSystemInfo {
  uint32_t NumberOfProcessors;
  uint16_t ProcessorArchitecture;
  uint16_t ProcessorLevel;
  uint16_t ProcessorRevision;
  uint32_t PageSize;
};
