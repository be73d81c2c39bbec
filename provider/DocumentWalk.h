#pragma once
// The walk of a documents folder and every folder below it, depth first, counting the files by
// extension. Files count when their name has a dot after its first character. Junctions and
// symbolic links to folders are not followed, and a folder reached through any other reparse point
// is not entered when it is already on the path of the walk, so a link back into the tree cannot
// make the walk count the same documents over and over. Folders whose search pattern would not fit
// the platform's path length are not searched.

#include "provider/CancelPoll.h"
#include "provider/DocumentCounting.h"
#include "provider/FolderIdentity.h"

#include "framework/CString.h"

class DocumentWalk {
public:
  DocumentWalk(DocumentTypeInfoCollection& documents, CancelPoll poll) : counter(documents), poll(poll) {}

  // One folder (its text ends in a backslash) and everything below it. The poll runs once per
  // directory entry of every level, the "." and ".." entries included, before the entry is read.
  void Walk(const CString& folder);

private:
  DocumentCounter counter;
  CancelPoll poll;
  FolderTrail trail;
};
