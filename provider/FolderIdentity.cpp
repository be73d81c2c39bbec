#include "provider/FolderIdentity.h"

#include <windows.h>

#include <vector>

namespace {

struct Identity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const Identity& other) const {
    return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
  }
};

struct Level {
  CString folder;
  bool looked = false; // whether the identity was read
  bool known = false;  // whether it could be
  Identity identity;
};

// The folders on the current path of the walk of this thread, outermost first.
std::vector<Level>& WalkPath() {
  static thread_local std::vector<Level> path;
  return path;
}

bool IdentityOf(const CString& folder, Identity& identity) {
  HANDLE handle =
      CreateFileW(folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const BOOL read = GetFileInformationByHandle(handle, &information);
  CloseHandle(handle);
  if (!read)
    return false;
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  return true;
}

} // namespace

bool IsFolderLink(unsigned long reparseTag) {
  return reparseTag == IO_REPARSE_TAG_MOUNT_POINT || reparseTag == IO_REPARSE_TAG_SYMLINK;
}

FolderOnWalk::FolderOnWalk(const CString& folder) {
  Level level;
  level.folder = folder;
  WalkPath().push_back(level);
}

FolderOnWalk::~FolderOnWalk() { WalkPath().pop_back(); }

bool FolderOnWalk::IsOnWalk(const CString& folder) {
  Identity identity;
  if (!IdentityOf(folder, identity))
    return false;
  for (Level& level : WalkPath()) {
    if (!level.looked) {
      level.known = IdentityOf(level.folder, level.identity);
      level.looked = true;
    }
    if (level.known && level.identity == identity)
      return true;
  }
  return false;
}
