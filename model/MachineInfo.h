#pragma once
// The description of a machine, made of five parts that it owns.

#include "model/CpuInfo.h"
#include "model/ItemBase.h"
#include "model/LiveCounter.h"
#include "model/MachineParts.h"
#include "model/ModelApi.h"

class DATAMODEL_API MachineInfo : public ItemBase {
public:
  // Takes ownership of the five parts.
  MachineInfo(CpuInfo* cpu, MemoryInfo* memory, OSVersionInfo* os, PCTypeInfo* pcType,
              LanguageInfo* languages);
  ~MachineInfo() override;
  MachineInfo(const MachineInfo&) = delete;
  MachineInfo& operator=(const MachineInfo&) = delete;
  static long LiveObjects();

  const CpuInfo* Cpu() const { return cpu; }
  const MemoryInfo* Memory() const { return memory; }
  const OSVersionInfo* OS() const { return os; }
  const PCTypeInfo* PCType() const { return pcType; }
  const LanguageInfo* Languages() const { return languages; }

private:
  CpuInfo* cpu;
  MemoryInfo* memory;
  OSVersionInfo* os;
  PCTypeInfo* pcType;
  LanguageInfo* languages;
  LiveToken live;
};
