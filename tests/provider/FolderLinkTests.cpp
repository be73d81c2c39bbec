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

TEST(FolderOnWalk, SameFolderByAnotherNameIsRepeated) {
  TestSupport::TempFolder folder(L"Walk");
  const std::wstring sub = folder.AddFolder(L"sub");
  {
    FolderOnWalk root(CString(folder.Path().c_str()) + L"\\");
    EXPECT_FALSE(root.IsRepeated());
    FolderOnWalk child((sub + L"\\").c_str());
    EXPECT_FALSE(child.IsRepeated());
    FolderOnWalk again((sub + L"\\..\\sub\\").c_str()); // another text, the same folder
    EXPECT_TRUE(again.IsRepeated());
    FolderOnWalk rootAgain(CString(folder.Path().c_str()) + L"\\sub\\..\\");
    EXPECT_TRUE(rootAgain.IsRepeated());
  }
  // Leaving the levels takes them off the path.
  FolderOnWalk later((sub + L"\\").c_str());
  EXPECT_FALSE(later.IsRepeated());
  FolderOnWalk missing(CString(folder.Path().c_str()) + L"\\missing\\");
  EXPECT_FALSE(missing.IsRepeated());
}
