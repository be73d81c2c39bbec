#pragma once
// What the documents walk needs to recognise a folder it has entered already when a link leads
// back into the tree: the folders on the walk's current path, compared by identity (volume and
// file index, whatever name leads to them).

#include "framework/CString.h"

#include <vector>

// A junction or a symbolic link, by the reparse tag of a folder entry: the walk does not follow
// them. Other reparse points (cloud storage placeholders, for one) are ordinary folders.
bool IsFolderLink(unsigned long reparseTag);

// The folders on the current path of one walk, outermost first. Identities are read only when
// IsOnWalk needs them.
class FolderTrail {
public:
  FolderTrail() = default;
  FolderTrail(const FolderTrail&) = delete;
  FolderTrail& operator=(const FolderTrail&) = delete;

  // Whether the folder is one of the folders on the current path. Only folders reached through a
  // reparse point can be, so the walk asks for those alone. A folder that cannot be identified
  // is not on the path.
  bool IsOnWalk(const CString& folder);

private:
  friend class FolderOnWalk;
  struct Identity {
    unsigned long volume = 0;
    unsigned long indexHigh = 0;
    unsigned long indexLow = 0;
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
  static bool IdentityOf(const CString& folder, Identity& identity);
  std::vector<Level> levels;
};

// Puts a folder on a walk's current path for as long as the object lives. No system call is made.
class FolderOnWalk {
public:
  FolderOnWalk(FolderTrail& trail, const CString& folder);
  ~FolderOnWalk();
  FolderOnWalk(const FolderOnWalk&) = delete;
  FolderOnWalk& operator=(const FolderOnWalk&) = delete;

private:
  FolderTrail& trail;
};
