#pragma once
// The logical drives, A: to Z:, with their type, volume and sizes. A drive whose volume or sizes
// cannot be read (no medium, a folder or share that is gone) is listed with its type and the
// system's error code in place of what could not be read. Only GetDriveTypeW,
// GetVolumeInformationW and GetDiskFreeSpaceExW are asked, each once per drive.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

// GetVolumeInformationW.
struct DriveVolume {
  std::wstring fileSystem;        // "NTFS"
  std::wstring label;             // as stored: may be empty, or hold anything
  unsigned long serialNumber = 0; // VolumeSerialText gives "1234-ABCD"
};

// GetDiskFreeSpaceExW, in bytes.
struct DriveSpace {
  unsigned long long totalBytes = 0; // the size the running user sees (less when quotas apply)
  unsigned long long freeBytes = 0;  // free on the volume
};

struct DriveFacts {
  wchar_t letter = 0;    // L'C'
  unsigned int type = 0; // GetDriveTypeW: 2 removable, 3 fixed, 4 network, 5 CD-ROM (DriveTypeName)
  std::optional<DriveVolume> volume;
  unsigned long volumeError = 0; // the system's error code when volume is unavailable, else 0
  std::optional<DriveSpace> space;
  unsigned long spaceError = 0; // the system's error code when space is unavailable, else 0
};

// Every drive of GetLogicalDrives, by letter. The calls run with critical-error dialogs off for
// this thread (SEM_FAILCRITICALERRORS), so an empty drive asks no one; the caller's error mode is
// back when the function returns or throws. poll (when not empty) is called once before each drive
// is read; it cancels by throwing, and its exception passes on unchanged. A failure of
// GetLogicalDrives throws Win32Exception.
std::vector<DriveFacts> ReadDrives(const std::function<void()>& poll);

} // namespace Native
} // namespace Tavrin
