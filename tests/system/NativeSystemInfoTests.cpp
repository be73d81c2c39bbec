#include "native/system/NativeSystemInfo.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace Tavrin::Native;

// The build's prefix is a 32-bit Windows on an x86 machine (the 64-bit prefix has its own test).
TEST(NativeSystemInfo, A32BitPrefixIsAnX86MachineWithoutWow64) {
  EXPECT_FALSE(RunsUnderWow64());
  EXPECT_EQ(ReadProcessorArchitecture(true), PROCESSOR_ARCHITECTURE_INTEL);
  EXPECT_EQ(ReadProcessorArchitecture(false), PROCESSOR_ARCHITECTURE_INTEL);
}

TEST(NativeSystemInfo, ProcessorCountIsTheSystems) {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  const unsigned long count = ReadProcessorCount();
  EXPECT_GE(count, 1ul);
  // Below 32 processors the system information of a 32-bit process sees them all.
  if (info.dwNumberOfProcessors < 32)
    EXPECT_EQ(count, info.dwNumberOfProcessors);
  else
    EXPECT_GE(count, info.dwNumberOfProcessors);
}
