/*
 * Checks that MachineInfo holds and frees every part it is given, that the processor list deletes
 * its records on Clear, and which registry names CpuInfo uses.
 */
#include "model/MachineInfo.h"
#include "tests/support/MachineLiveParts.h"

#include <gtest/gtest.h>

TEST(MachineInfo, OwnsAndFreesEveryPart) {
  // MachineLiveParts gives a count for each kind of part. A difference inside the block shows the
  // parts are counted, and a match after it shows each one was freed.
  const std::vector<long> before = TestSupport::MachineLiveParts();
  {
    auto* processors = new CpuRegistryInfoCollection;
    processors->Add(new _CpuRegistryInfo);
    processors->Add(new _CpuRegistryInfo);
    auto* system = new _CpuSystemInfo{};
    system->NumberOfProcessors = 2;
    wchar_t text[16] = L"Windows";
    // The machine is on the stack, so its destructor runs at the end of the block and must free
    // every part.
    MachineInfo machine(new CpuInfo(processors, system), new MemoryInfo(2147483648ULL),
                        new OSVersionInfo(text), new PCTypeInfo(L"Laptop"),
                        new LanguageInfo(0x409, 0x407, 0x40C, 0x410));
    text[0] = L'X'; // the text was copied
    EXPECT_EQ(machine.OS()->DisplayText(), L"Windows");
    EXPECT_EQ(machine.Cpu()->Processors().size(), 2u);
    EXPECT_EQ(machine.Cpu()->System().NumberOfProcessors, 2u);
    EXPECT_EQ(machine.Memory()->TotalPhysicalBytes(), 2147483648ULL);
    EXPECT_EQ(machine.PCType()->Kind(), L"Laptop");
    EXPECT_EQ(machine.Languages()->SystemDefault(), 0x409);
    EXPECT_EQ(machine.Languages()->SystemDefaultUI(), 0x407);
    EXPECT_EQ(machine.Languages()->UserDefault(), 0x40C);
    EXPECT_EQ(machine.Languages()->UserDefaultUI(), 0x410);
    EXPECT_NE(TestSupport::MachineLiveParts(), before);
  }
  EXPECT_EQ(TestSupport::MachineLiveParts(), before);
}

TEST(CpuRegistryInfoCollection, ClearDeletesRecordsInOrder) {
  const long before = _CpuRegistryInfo::LiveObjects();
  CpuRegistryInfoCollection processors;
  auto* first = new _CpuRegistryInfo;
  processors.Add(first);
  processors.Add(new _CpuRegistryInfo);
  EXPECT_EQ(processors.front(), first);
  EXPECT_TRUE(first->Identifier.IsEmpty());
  EXPECT_EQ(_CpuRegistryInfo::LiveObjects(), before + 2);
  // Clear deletes the records rather than only dropping them, so the live count returns to before.
  processors.Clear();
  EXPECT_TRUE(processors.empty());
  EXPECT_EQ(_CpuRegistryInfo::LiveObjects(), before);
}

TEST(CpuInfo, RegistryNames) {
  EXPECT_EQ(CpuInfo::ProcessorsKeyPath, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\");
  EXPECT_EQ(CpuInfo::FrequencyValue, L"~MHz");
  EXPECT_EQ(CpuInfo::IdentifierValue, L"Identifier");
  EXPECT_EQ(CpuInfo::PlatformIdValue, L"Platform ID");
  EXPECT_EQ(CpuInfo::ProcessorNameValue, L"ProcessorNameString");
  EXPECT_EQ(CpuInfo::VendorIdValue, L"VendorIdentifier");
}
