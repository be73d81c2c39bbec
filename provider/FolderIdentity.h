#pragma once
// What the documents walk needs to recognise folders it has entered already: the identity of a
// folder (its volume and file index, whatever name leads to it) and the folders on the walk's
// current path, per thread.

#include "framework/CString.h"

#include <cstdint>

// A junction or a symbolic link, by the reparse tag of a folder entry. Other reparse points
// (cloud storage placeholders, for one) are ordinary folders.
bool IsFolderLink(unsigned long reparseTag);

// Marks a folder as on the current path of the walk for as long as the object lives. A folder
// that is on the path already is marked repeated; one that cannot be identified is not marked.
class FolderOnWalk {
public:
  explicit FolderOnWalk(const CString& folder);
  ~FolderOnWalk();
  FolderOnWalk(const FolderOnWalk&) = delete;
  FolderOnWalk& operator=(const FolderOnWalk&) = delete;

  bool IsRepeated() const { return repeated; }

private:
  bool repeated = false;
  bool pushed = false;
};
