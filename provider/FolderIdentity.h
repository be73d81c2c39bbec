#pragma once
// What the documents walk needs to recognise a folder it has entered already when a link leads
// back into the tree: the folders on the walk's current path (per thread), compared by identity
// (volume and file index, whatever name leads to them).

#include "framework/CString.h"

// A junction or a symbolic link, by the reparse tag of a folder entry: the walk does not follow
// them. Other reparse points (cloud storage placeholders, for one) are ordinary folders.
bool IsFolderLink(unsigned long reparseTag);

// Puts a folder on the current path of the walk for as long as the object lives. No system call
// is made: identities are read only when IsOnWalk needs them.
class FolderOnWalk {
public:
  explicit FolderOnWalk(const CString& folder);
  ~FolderOnWalk();
  FolderOnWalk(const FolderOnWalk&) = delete;
  FolderOnWalk& operator=(const FolderOnWalk&) = delete;

  // Whether the folder is one of the folders on the current path. Only folders reached through a
  // reparse point can be, so the walk asks for those alone. A folder that cannot be identified
  // is not on the path.
  static bool IsOnWalk(const CString& folder);
};
