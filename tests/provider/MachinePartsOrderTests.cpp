// The order in which a cancelled CollectMachineInfo deletes the parts it made. The provider's code
// is compiled into this program, so its deletions pass through the operator delete below, which
// notes which part's live count fell since the last deletion.
#include "RecordingDeviceManager.h"

#include "native/core/Exception.h"
#include "provider/DataProvider.h"
#include "tests/support/MachineLiveParts.h"
#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

long (*const PartCounts[])() = {&CpuInfo::LiveObjects, &MemoryInfo::LiveObjects, &OSVersionInfo::LiveObjects,
                                &PCTypeInfo::LiveObjects, &LanguageInfo::LiveObjects};
constexpr int PartKinds = 5;

// While watching, the parts in the order their last object went (indexes into PartCounts).
bool watching = false;
long watched[PartKinds];
int order[PartKinds];
int deleted = 0;

void NoteDeletion() {
  if (!watching)
    return;
  for (int part = 0; part < PartKinds; ++part) {
    const long live = PartCounts[part]();
    if (live < watched[part] && deleted < PartKinds) {
      watched[part] = live;
      order[deleted++] = part;
    }
  }
}

int polls = 0;
void CancelAtFifthPoll() {
  if (++polls < 5)
    return;
  for (int part = 0; part < PartKinds; ++part)
    watched[part] = PartCounts[part]();
  deleted = 0;
  watching = true;
  throw Tavrin::Native::OperationCanceledException(L"stop");
}

} // namespace

void* operator new(std::size_t size) {
  if (void* block = std::malloc(size ? size : 1))
    return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  NoteDeletion();
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  NoteDeletion();
  std::free(block);
}

TEST(MachinePartsOrder, ACancelledCallDeletesThePartsInTheOrderTheyAreMade) {
  TestSupport::RegistryOverride registry;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const std::wstring processors = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
  for (DWORD i = 0; i < info.dwNumberOfProcessors; ++i)
    TestSupport::RegistryOverride::SetDword(HKEY_LOCAL_MACHINE, processors + std::to_wstring(i), L"~MHz", 1);
  RecordingDeviceManager manager;
  DataProvider provider(&manager);
  provider.SetCancelCallback(CancelAtFifthPoll);
  const std::vector<long> before = TestSupport::MachineLiveParts();
  EXPECT_THROW(delete provider.CollectMachineInfo(), Tavrin::Native::OperationCanceledException);
  watching = false;
  EXPECT_EQ(polls, 5);
  ASSERT_EQ(deleted, PartKinds);
  for (int part = 0; part < PartKinds; ++part)
    EXPECT_EQ(order[part], part) << "deletion " << part;
  EXPECT_EQ(TestSupport::MachineLiveParts(), before);
}
