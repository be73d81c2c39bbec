/*
 * Checks which reparse tags count as folder links, and how a FolderTrail records the folders on
 * the current walk's path. A FolderOnWalk puts its folder on the trail for its own lifetime, and
 * IsOnWalk compares folders by identity rather than by text. A trail is private to its walk.
 */
#include "provider/FolderIdentity.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

// Only the junction and symbolic link tags count as links; tag 0 and the other tags do not.
TEST(FolderLinks, JunctionsAndSymbolicLinksAreNotFollowed) {
  struct Row {
    unsigned long tag;
    bool link;
  } rows[] = {
      {0, false},
      {IO_REPARSE_TAG_MOUNT_POINT, true}, // junction
      {IO_REPARSE_TAG_SYMLINK, true},
      {0x9000001Au, false}, // cloud storage placeholder
      {0x9000601Au, false},
      {0x80000013u, false}, // deduplicated file
  };
  for (const Row& row : rows)
    EXPECT_EQ(IsFolderLink(row.tag), row.link) << std::hex << row.tag;
}

TEST(FolderOnWalk, FoldersOnThePathByIdentity) {
  TestSupport::TempFolder folder(L"Walk");
  const CString root = CString(folder.Path().c_str()) + L"\\";
  const CString sub = CString(folder.AddFolder(L"sub").c_str()) + L"\\";
  const CString other = CString(folder.AddFolder(L"other").c_str()) + L"\\";
  FolderTrail trail;
  EXPECT_FALSE(trail.IsOnWalk(root));
  {
    FolderOnWalk rootLevel(trail, root);
    FolderOnWalk subLevel(trail, sub);
    // These texts resolve to the folders on the trail. A path that does not exist is never on the
    // walk.
    EXPECT_TRUE(trail.IsOnWalk(sub + L"..\\sub\\")); // another text, the same folder
    EXPECT_TRUE(trail.IsOnWalk(sub + L"..\\"));
    EXPECT_FALSE(trail.IsOnWalk(other));
    EXPECT_FALSE(trail.IsOnWalk(root + L"missing\\"));
    // Another walk's trail holds none of them.
    FolderTrail another;
    EXPECT_FALSE(another.IsOnWalk(sub));
  }
  EXPECT_FALSE(trail.IsOnWalk(sub)); // leaving the levels took them off the path
}
