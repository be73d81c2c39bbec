/*
 * Holds a machine description made of five parts and deletes each part when destroyed, so no part
 * may have another owner.
 */
#include "model/MachineInfo.h"

namespace {
LiveCounter counter;
} // namespace

MachineInfo::MachineInfo(CpuInfo* cpu, MemoryInfo* memory, OSVersionInfo* os, PCTypeInfo* pcType,
                         LanguageInfo* languages)
    : cpu(cpu), memory(memory), os(os), pcType(pcType), languages(languages), live(counter) {}

// Deleting a null part does nothing, so any part may be passed as null.
MachineInfo::~MachineInfo() {
  delete cpu;
  delete memory;
  delete os;
  delete pcType;
  delete languages;
}

long MachineInfo::LiveObjects() { return counter.Live(); }
