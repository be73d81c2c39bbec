#include "provider/FolderIdentity.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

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
  EXPECT_FALSE(FolderOnWalk::IsOnWalk(root));
  {
    FolderOnWalk rootLevel(root);
    FolderOnWalk subLevel(sub);
    EXPECT_TRUE(FolderOnWalk::IsOnWalk(sub + L"..\\sub\\")); // another text, the same folder
    EXPECT_TRUE(FolderOnWalk::IsOnWalk(sub + L"..\\"));
    EXPECT_FALSE(FolderOnWalk::IsOnWalk(other));
    EXPECT_FALSE(FolderOnWalk::IsOnWalk(root + L"missing\\"));
  }
  EXPECT_FALSE(FolderOnWalk::IsOnWalk(sub)); // leaving the levels took them off the path
}
