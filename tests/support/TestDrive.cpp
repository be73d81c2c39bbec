/*
 * Adds a drive letter that Wine maps to a Unix folder, and takes it away again. The constructor
 * converts the folder to its Unix path in UTF-8, picks the first free letter from M to Y and sends
 * a DefineUnixDrive request to the mount manager. The destructor sends the same request with
 * DRIVE_NO_ROOT_DIR and no mount point, which removes the drive.
 */
#include "TestDrive.h"

#include "UnixLink.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <winioctl.h>

#include <cstring>
#include <stdexcept>
#include <vector>

using Tavrin::Native::NFileHandle;

namespace TestSupport {

namespace {

// Wine's own request to its mount manager (include/ddk/mountmgr.h of Wine), as winecfg sends it:
// the record, then the Unix mount point as a terminated multibyte text. The type DRIVE_NO_ROOT_DIR
// without a mount point removes the drive.
constexpr DWORD DefineUnixDrive = CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// The layout must match the record the mount manager reads. Offsets count from the record's start,
// and an offset of 0 means the field is absent.
struct UnixDriveRequest {
  ULONG size;
  ULONG type;
  ULONG fileSystemType;
  DWORD serial;
  ULONGLONG unixDevice;
  WCHAR letter;
  USHORT mountPointOffset;
  USHORT deviceOffset;
  USHORT labelOffset;
};

bool Define(wchar_t letter, unsigned int type, const std::string& mountPoint) {
  const NFileHandle manager(CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
  // Opening fails outside Wine, and the constructor then throws with GetLastError.
  if (!manager)
    return false;
  // The buffer is zero-filled, so the mount point's terminator is already in place; an empty mount
  // point leaves its offset at 0.
  std::vector<char> request(sizeof(UnixDriveRequest) + mountPoint.size() + 1, 0);
  UnixDriveRequest header{};
  header.size = static_cast<ULONG>(request.size());
  header.type = type;
  // Upper-case letters become lower case, so M is sent as m.
  header.letter = static_cast<WCHAR>(letter - L'A' + L'a');
  if (!mountPoint.empty()) {
    header.mountPointOffset = sizeof(UnixDriveRequest);
    std::memcpy(request.data() + sizeof header, mountPoint.c_str(), mountPoint.size() + 1);
  }
  std::memcpy(request.data(), &header, sizeof header);
  DWORD returned = 0;
  return DeviceIoControl(manager.Get(), DefineUnixDrive, request.data(), static_cast<DWORD>(request.size()),
                         nullptr, 0, &returned, nullptr) != FALSE;
}

std::string Utf8(const std::wstring& text) {
  // Passing -1 makes the size include the terminator, which resize then drops; é gives size 3 and
  // ends as 2 bytes. A failed conversion leaves an empty string.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

} // namespace

TestDrive::TestDrive(unsigned int type, const std::wstring& folder) {
  const std::string mountPoint = Utf8(UnixPathOf(folder));
  const DWORD drives = GetLogicalDrives();
  // Bit (letter - A) of the mask marks a letter in use, so M is bit 12. The first free letter is
  // tried only once: a refusal throws instead of moving on.
  for (wchar_t candidate = L'M'; candidate <= L'Y'; ++candidate) {
    if (drives & (1UL << (candidate - L'A')))
      continue;
    if (!Define(candidate, type, mountPoint))
      throw std::runtime_error("TestDrive: the mount manager refused, error " +
                               std::to_string(GetLastError()));
    letter = candidate;
    return;
  }
  throw std::runtime_error("TestDrive: no free drive letter");
}

// The result is ignored, so the destructor never throws.
TestDrive::~TestDrive() { Define(letter, DRIVE_NO_ROOT_DIR, std::string()); }

std::wstring TestDrive::Root() const { return std::wstring(1, letter) + L":\\"; }

} // namespace TestSupport
