// Machine information under a prepared processor key, through the DLL.
#include "RecordingDeviceManager.h"

#include "native/core/DynamicCall.h"
#include "native/core/Exception.h"
#include "native/system/OSServices.h"
#include "provider/DataProvider.h"
#include "tests/support/MachineLiveParts.h"
#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>
#include <windows.h>

using TestSupport::RegistryOverride;
using namespace Tavrin::Native;

namespace {

// Registry path under HKEY_LOCAL_MACHINE whose numbered subkeys each describe one processor; the
// tests append the index, so processor 0 sits under CentralProcessor\0.
const std::wstring Processors = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";

// Counts processors across all groups with GetActiveProcessorCount when kernel32 exports it,
// otherwise with the native system info count. The prepared subkeys must match the processor count
// the provider compares against.
DWORD SystemProcessorCount() {
  auto count = Kernel32Function<DWORD(WINAPI*)(WORD)>("GetActiveProcessorCount");
  if (count)
    return count(ALL_PROCESSOR_GROUPS);
  SYSTEM_INFO info;
  GetNativeSystemInfo(&info);
  return info.dwNumberOfProcessors;
}

// Each test gets a fresh registry override, a recording manager and a provider bound to it.
// Members are built in declaration order, so the manager exists before the provider takes its
// address.
class MachineInformation : public ::testing::Test {
protected:
  // One subkey per processor of the system; the first has padded texts, the second no frequency
  // and a two-byte platform id.
  void PrepareProcessors(DWORD count) {
    // Index 1 gets no ~MHz value and a two-byte REG_DWORD platform id, so tests on those cases
    // need at least two processors. Every other index reads 2400 + i, e.g. processor 0 reads 2400.
    for (DWORD i = 0; i < count; ++i) {
      const std::wstring key = Processors + std::to_wstring(i);
      RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, key);
      if (i != 1)
        RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, key, L"~MHz", 2400 + i);
      RegistryOverride::SetString(HKEY_LOCAL_MACHINE, key, L"Identifier", L" x86 Family 6 Model 15 ");
      if (i == 1)
        RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, key, L"Platform ID", REG_DWORD, std::vector<BYTE>{1, 0});
      else
        RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, key, L"Platform ID", 1);
      RegistryOverride::SetString(HKEY_LOCAL_MACHINE, key, L"ProcessorNameString",
                                  L"  Test CPU " + std::to_wstring(i) + L" ");
      RegistryOverride::SetString(HKEY_LOCAL_MACHINE, key, L"VendorIdentifier", L"GenuineTest");
    }
  }

  RegistryOverride registry;
  RecordingDeviceManager manager;
  DataProvider provider{&manager};
};

// Shared by the callback and the tests because the callback is a plain function with no context.
// The count is incremented before the compare, so it is at least 1, and a cancelAt of 0 never
// throws.
int polls = 0;
int cancelAt = 0;
void CancelAtPoll() {
  if (++polls == cancelAt)
    throw OperationCanceledException(L"machine cancelled");
}

} // namespace

// Processor 0 shows that leading and trailing spaces are trimmed from name and identifier.
// Processor 1 shows that a missing or short numeric value comes back as 0xFFFFFFFF without failing
// the collection. The other parts are checked against the system calls that should give the same
// figures.
TEST_F(MachineInformation, AllFivePartsFromTheSystem) {
  const DWORD count = SystemProcessorCount();
  ASSERT_GE(count, 2u) << "the test needs two processors";
  PrepareProcessors(count);
  std::unique_ptr<MachineInfo> machine(provider.CollectMachineInfo());
  ASSERT_NE(machine, nullptr);

  const CpuRegistryInfoCollection& records = machine->Cpu()->Processors();
  ASSERT_EQ(records.size(), count);
  const _CpuRegistryInfo* first = records.front();
  const _CpuRegistryInfo* second = *std::next(records.begin());
  EXPECT_EQ(first->Frequency, 2400u);
  EXPECT_EQ(first->ProcessorName, L"Test CPU 0");
  EXPECT_EQ(first->Identifier, L"x86 Family 6 Model 15");
  EXPECT_EQ(first->VendorId, L"GenuineTest");
  EXPECT_EQ(first->PlatformId, 1u);
  EXPECT_EQ(second->Frequency, 0xFFFFFFFFu);  // missing
  EXPECT_EQ(second->PlatformId, 0xFFFFFFFFu); // too short to be a number
  EXPECT_EQ(second->ProcessorName, L"Test CPU 1");

  SYSTEM_INFO info;
  GetSystemInfo(&info);
  EXPECT_EQ(machine->Cpu()->System().NumberOfProcessors, count);
  EXPECT_EQ(machine->Cpu()->System().ProcessorArchitecture, info.wProcessorArchitecture);
  EXPECT_EQ(machine->Cpu()->System().PageSize, info.dwPageSize);

  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatusEx(&memory);
  EXPECT_EQ(machine->Memory()->TotalPhysicalBytes(), memory.ullTotalPhys);

  wchar_t text[256] = L"";
  OSServices::GetOSDisplayString(text, 256);
  EXPECT_EQ(machine->OS()->DisplayText(), text);
  EXPECT_FALSE(machine->OS()->DisplayText().IsEmpty());
  EXPECT_EQ(machine->PCType()->Kind(), L"Desktop");
  EXPECT_EQ(machine->Languages()->SystemDefault(), GetSystemDefaultLangID());
  EXPECT_EQ(machine->Languages()->SystemDefaultUI(), GetSystemDefaultUILanguage());
  EXPECT_EQ(machine->Languages()->UserDefault(), GetUserDefaultLangID());
  EXPECT_EQ(machine->Languages()->UserDefaultUI(), GetUserDefaultUILanguage());
}

// One subkey more than the system count makes the provider refuse the whole collection. Equal live
// part counts before and after show that no part outlives the throw.
TEST_F(MachineInformation, ProcessorCountMismatchMakesNothing) {
  PrepareProcessors(SystemProcessorCount() + 1);
  const std::vector<long> before = TestSupport::MachineLiveParts();
  try {
    delete provider.CollectMachineInfo();
    FAIL() << "no exception";
  } catch (PreconditionException& e) {
    EXPECT_EQ(e.message,
              L"DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != nbProcessorsFromSystem)");
  }
  EXPECT_EQ(TestSupport::MachineLiveParts(), before);
}

// No processor subkeys are prepared, so the registry fetch is expected to fail before any record
// is made.
TEST_F(MachineInformation, MissingProcessorKey) {
  try {
    delete provider.CollectMachineInfo();
    FAIL() << "no exception";
  } catch (PreconditionException& e) {
    EXPECT_EQ(e.message, L"DataProvider::FetchCpuInfoFromRegistry (Invalid registry key)");
  }
}

// Installers and drivers write values of other types and strings without terminators: numbers
// come only from DWORD values, strings keep every character.
TEST_F(MachineInformation, HostileProcessorValues) {
  const DWORD count = SystemProcessorCount();
  ASSERT_GE(count, 2u) << "the test needs two processors";
  PrepareProcessors(count);
  const auto raw = [](DWORD processor, const wchar_t* name, DWORD type, const std::vector<BYTE>& bytes) {
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Processors + std::to_wstring(processor), name, type, bytes);
  };
  // Copies only the characters' bytes, so the stored string ends exactly at its last character.
  const auto text = [](const wchar_t* characters) {
    const auto* bytes = reinterpret_cast<const BYTE*>(characters);
    return std::vector<BYTE>(bytes, bytes + wcslen(characters) * sizeof(wchar_t));
  };
  // "2600" gets its two zero bytes of terminator, so its rejection rests on the REG_SZ type alone.
  std::vector<BYTE> mhzText = text(L"2600");
  mhzText.insert(mhzText.end(), {0, 0});
  raw(0, L"~MHz", REG_SZ, mhzText);
  raw(0, L"ProcessorNameString", REG_SZ, text(L"Xeon"));      // no terminator
  raw(0, L"VendorIdentifier", REG_SZ, text(L"GenuineIntel")); // no terminator
  raw(1, L"~MHz", REG_BINARY, {0x28, 0x0A, 0, 0});
  // The expected 2 shows that a big-endian DWORD is read as a number, unlike the string and binary
  // frequencies.
  raw(1, L"Platform ID", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 2});
  std::unique_ptr<MachineInfo> machine(provider.CollectMachineInfo());
  const CpuRegistryInfoCollection& records = machine->Cpu()->Processors();
  ASSERT_EQ(records.size(), count);
  const _CpuRegistryInfo* first = records.front();
  const _CpuRegistryInfo* second = *std::next(records.begin());
  EXPECT_EQ(first->Frequency, 0xFFFFFFFFu); // the text "2600" is no number
  EXPECT_EQ(first->ProcessorName, L"Xeon");
  EXPECT_EQ(first->VendorId, L"GenuineIntel");
  EXPECT_EQ(second->Frequency, 0xFFFFFFFFu); // nor are binary bytes
  EXPECT_EQ(second->PlatformId, 2u);
}

// Cancels at poll 1, then 2, up to 5. Each round checks that the throw came exactly at that poll
// and that the live part counts are back to their earlier values. This means every part made
// before cancelling was freed.
TEST_F(MachineInformation, CancelAtEachPollFreesEveryPartMade) {
  PrepareProcessors(SystemProcessorCount());
  provider.SetCancelCallback(CancelAtPoll);
  for (cancelAt = 1; cancelAt <= 5; ++cancelAt) {
    const std::vector<long> before = TestSupport::MachineLiveParts();
    polls = 0;
    try {
      delete provider.CollectMachineInfo();
      ADD_FAILURE() << "not cancelled at poll " << cancelAt;
    } catch (OperationCanceledException& e) {
      EXPECT_EQ(e.message, L"machine cancelled");
    }
    EXPECT_EQ(polls, cancelAt);
    EXPECT_EQ(TestSupport::MachineLiveParts(), before) << "poll " << cancelAt;
  }
  cancelAt = 0; // a callback that returns at every poll changes nothing
  polls = 0;
  std::unique_ptr<MachineInfo> machine(provider.CollectMachineInfo());
  // A full run polls five times, which is why the loop above stops at 5.
  EXPECT_EQ(polls, 5);
  EXPECT_EQ(machine->Cpu()->Processors().size(), SystemProcessorCount());
}
