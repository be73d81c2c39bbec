// The drives of the test prefix, against the platform's own answers: C: (the prefix's folder) and
// Z: (the Unix root) always, and drives a test adds through Wine's mount manager (TestDrive) on a
// temporary folder, or on one that is gone. Wine keeps a folder drive's label and serial number in
// the files .windows-label and .windows-serial at its root.
#include "native/facts/DriveFacts.h"

#include "native/core/Exception.h"
#include "native/facts/DriveText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDrive.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::TempFolder;
using TestSupport::TestDrive;

namespace {

// Free space changes while other programs write; a tolerance in bytes for two reads in a row.
constexpr unsigned long long FreeSpaceDrift = 256ULL * 1024 * 1024;

std::vector<DriveFacts> Drives() { return ReadDrives(std::function<void()>()); }

const DriveFacts* Lettered(const std::vector<DriveFacts>& drives, wchar_t letter) {
  for (const DriveFacts& drive : drives) {
    if (drive.letter == letter)
      return &drive;
  }
  return nullptr;
}

// What GetDiskFreeSpaceExW says of a path: total and free bytes.
std::pair<unsigned long long, unsigned long long> SpaceOf(const std::wstring& path) {
  ULARGE_INTEGER available{}, total{}, free{};
  EXPECT_TRUE(GetDiskFreeSpaceExW(path.c_str(), &available, &total, &free));
  return {total.QuadPart, free.QuadPart};
}

void ExpectSpaceOf(const DriveFacts& drive, const std::wstring& path) {
  ASSERT_TRUE(drive.space) << "drive " << drive.letter << ", error " << drive.spaceError;
  EXPECT_EQ(drive.spaceError, 0u);
  const auto [total, free] = SpaceOf(path);
  EXPECT_EQ(drive.space->totalBytes, total);
  EXPECT_NEAR(static_cast<double>(drive.space->freeBytes), static_cast<double>(free),
              static_cast<double>(FreeSpaceDrift));
  EXPECT_GE(drive.space->totalBytes, drive.space->freeBytes);
  EXPECT_GT(drive.space->freeBytes, 0u);
}

} // namespace

TEST(DriveFacts, EveryDriveOfTheSystemOnceByLetter) {
  const std::vector<DriveFacts> drives = Drives();
  const DWORD mask = GetLogicalDrives();
  std::wstring letters, expected;
  for (const DriveFacts& drive : drives)
    letters += drive.letter;
  for (int index = 0; index < 26; ++index) {
    if (mask & (1UL << index))
      expected += static_cast<wchar_t>(L'A' + index);
  }
  EXPECT_EQ(letters, expected);

  for (wchar_t letter : {L'C', L'Z'}) {
    const DriveFacts* drive = Lettered(drives, letter);
    ASSERT_NE(drive, nullptr) << letter;
    const std::wstring root = std::wstring(1, letter) + L":\\";
    EXPECT_EQ(drive->type, static_cast<unsigned int>(DRIVE_FIXED));
    ASSERT_TRUE(drive->volume);
    EXPECT_EQ(drive->volumeError, 0u);
    DWORD serialNumber = 0;
    wchar_t fileSystem[MAX_PATH + 1] = L"";
    ASSERT_TRUE(GetVolumeInformationW(root.c_str(), nullptr, 0, &serialNumber, nullptr, nullptr, fileSystem,
                                      MAX_PATH + 1));
    EXPECT_EQ(drive->volume->fileSystem, fileSystem);
    EXPECT_EQ(drive->volume->fileSystem, L"NTFS");
    EXPECT_EQ(drive->volume->serialNumber, serialNumber);
    ExpectSpaceOf(*drive, root);
  }
}

TEST(DriveFacts, AddedDrivesOfEveryTypeWithTheSizesOfTheirFolder) {
  TempFolder folder(L"Drives");
  const struct {
    unsigned int type;
    const wchar_t* fileSystem;
  } kinds[] = {
      {DRIVE_FIXED, L"NTFS"}, {DRIVE_REMOVABLE, L"NTFS"}, {DRIVE_REMOTE, L"NTFS"},
      {DRIVE_CDROM, L"CDFS"}, {DRIVE_RAMDISK, L"NTFS"},
  };
  std::vector<std::unique_ptr<TestDrive>> added;
  for (const auto& kind : kinds)
    added.push_back(std::make_unique<TestDrive>(kind.type, folder.Path()));
  const std::vector<DriveFacts> drives = Drives();
  for (std::size_t index = 0; index < added.size(); ++index) {
    const DriveFacts* drive = Lettered(drives, added[index]->Letter());
    ASSERT_NE(drive, nullptr) << added[index]->Letter();
    EXPECT_EQ(drive->type, kinds[index].type);
    EXPECT_EQ(DriveTypeName(drive->type), DriveTypeName(GetDriveTypeW(added[index]->Root().c_str())));
    ASSERT_TRUE(drive->volume);
    EXPECT_EQ(drive->volume->fileSystem, kinds[index].fileSystem);
    ExpectSpaceOf(*drive, folder.Path());
  }
}

TEST(DriveFacts, LabelAndSerialNumberAsStored) {
  TempFolder folder(L"Labelled");
  folder.AddFile(L".windows-label", "Donn\xC3\xA9"
                                    "es\tdu\x1B service\n");
  folder.AddFile(L".windows-serial", "1234abcd\n");
  const TestDrive added(DRIVE_FIXED, folder.Path());
  const DriveFacts* drive = nullptr;
  const std::vector<DriveFacts> drives = Drives();
  drive = Lettered(drives, added.Letter());
  ASSERT_NE(drive, nullptr);
  ASSERT_TRUE(drive->volume);
  EXPECT_EQ(drive->volume->label, L"Donn\u00E9es\tdu\x1B service");
  EXPECT_EQ(drive->volume->serialNumber, 0x1234ABCDu);
  EXPECT_EQ(VolumeSerialText(drive->volume->serialNumber), L"1234-ABCD");
}

TEST(DriveFacts, ADriveThatCannotBeReadIsListedWithItsTypeAndWhy) {
  TempFolder folder(L"Gone");
  const std::wstring gone = folder.PathOf(L"gone");
  // The drive of a missing folder answers at once, whatever its type: a network drive whose
  // folder is gone does not wait.
  const unsigned int types[] = {DRIVE_FIXED, DRIVE_REMOTE, DRIVE_CDROM};
  std::vector<std::unique_ptr<TestDrive>> added;
  for (unsigned int type : types)
    added.push_back(std::make_unique<TestDrive>(type, gone));
  const std::vector<DriveFacts> drives = Drives();
  for (std::size_t index = 0; index < added.size(); ++index) {
    const std::wstring root = added[index]->Root();
    const DriveFacts* drive = Lettered(drives, added[index]->Letter());
    ASSERT_NE(drive, nullptr) << added[index]->Letter();
    EXPECT_EQ(drive->type, GetDriveTypeW(root.c_str()));
    EXPECT_FALSE(drive->space);
    EXPECT_EQ(drive->spaceError, static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
    // The volume as the platform answers it for that drive.
    wchar_t fileSystem[MAX_PATH + 1] = L"";
    const bool volume = GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem,
                                              MAX_PATH + 1) != FALSE;
    EXPECT_EQ(drive->volume.has_value(), volume);
    if (drive->volume) {
      EXPECT_EQ(drive->volume->fileSystem, fileSystem);
    }
  }
  // A CD drive keeps its type without a readable disc; a fixed drive without its folder has no root.
  EXPECT_EQ(Lettered(drives, added[2]->Letter())->type, static_cast<unsigned int>(DRIVE_CDROM));
  EXPECT_EQ(Lettered(drives, added[0]->Letter())->type, static_cast<unsigned int>(DRIVE_NO_ROOT_DIR));
}

TEST(DriveFacts, CriticalErrorsOffWhileReadingAndTheCallersModeBackAfter) {
  DWORD callers = 0;
  ASSERT_TRUE(SetThreadErrorMode(SEM_NOGPFAULTERRORBOX, &callers));
  int polls = 0;
  const std::vector<DriveFacts> drives = ReadDrives([&polls] {
    ++polls;
    EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS));
  });
  EXPECT_EQ(polls, static_cast<int>(drives.size()));
  EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_NOGPFAULTERRORBOX));

  polls = 0;
  try {
    ReadDrives([&polls] {
      if (++polls == 2)
        throw OperationCanceledException(L"cancelled at the second drive");
    });
    FAIL() << "the poll's exception did not pass";
  } catch (const OperationCanceledException& e) {
    EXPECT_EQ(e.message, L"cancelled at the second drive");
  }
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_NOGPFAULTERRORBOX));
  SetThreadErrorMode(callers, nullptr);
}
