#include "provider/FolderIdentity.h"

#include <windows.h>

#include <vector>

namespace {

struct Identity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
  bool operator==(const Identity& other) const {
    return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
  }
};

// The folders on the current path of the walk of this thread, outermost first.
std::vector<Identity>& WalkPath() {
  static thread_local std::vector<Identity> path;
  return path;
}

bool IdentityOf(const CString& folder, Identity& identity) {
  HANDLE handle = CreateFileW(folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const BOOL known = GetFileInformationByHandle(handle, &information);
  CloseHandle(handle);
  if (!known)
    return false;
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  return true;
}

} // namespace

bool IsFolderLink(unsigned long reparseTag) {
  return reparseTag == IO_REPARSE_TAG_MOUNT_POINT || reparseTag == IO_REPARSE_TAG_SYMLINK;
}

FolderOnWalk::FolderOnWalk(const CString& folder) {
  Identity identity{};
  if (!IdentityOf(folder, identity))
    return; // a folder that cannot be opened cannot be listed either; the walk finds nothing there
  for (const Identity& entered : WalkPath())
    if (entered == identity) {
      repeated = true;
      return;
    }
  WalkPath().push_back(identity);
  pushed = true;
}

FolderOnWalk::~FolderOnWalk() {
  if (pushed)
    WalkPath().pop_back();
}
