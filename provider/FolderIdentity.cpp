/*
 * Identifies folders by volume serial and file index, and keeps the folders a walk is inside as a
 * stack: FolderOnWalk pushes a level and pops it when it ends, and IsOnWalk reads each level's
 * identity only when first needed.
 */
#include "provider/FolderIdentity.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

using Tavrin::Native::NFileHandle;

bool FolderTrail::IdentityOf(const CString& folder, Identity& identity) {
  // Backup semantics let CreateFileW open a folder; only its attributes are asked for, and every
  // kind of sharing is allowed.
  const NFileHandle handle(CreateFileW(folder, FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle)
    return false;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle.Get(), &information))
    return false;
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  return true;
}

bool IsFolderLink(unsigned long reparseTag) {
  return reparseTag == IO_REPARSE_TAG_MOUNT_POINT || reparseTag == IO_REPARSE_TAG_SYMLINK;
}

bool FolderTrail::IsOnWalk(const CString& folder) {
  Identity identity;
  if (!IdentityOf(folder, identity))
    return false;
  // A level's identity is read once; a level that could not be identified matches nothing.
  for (Level& level : levels) {
    if (!level.looked) {
      level.known = IdentityOf(level.folder, level.identity);
      level.looked = true;
    }
    if (level.known && level.identity == identity)
      return true;
  }
  return false;
}

FolderOnWalk::FolderOnWalk(FolderTrail& trail, const CString& folder) : trail(trail) {
  FolderTrail::Level level;
  level.folder = folder;
  trail.levels.push_back(level);
}

FolderOnWalk::~FolderOnWalk() { trail.levels.pop_back(); }
