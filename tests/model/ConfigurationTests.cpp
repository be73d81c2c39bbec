/*
 * Checks that QevConfiguration's document folders default to the shell's, end in a backslash, and
 * can be set by a host and reset.
 */
#include "model/QevConfiguration.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

namespace {
CString ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = L"";
  SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return CString(path) + L"\\";
}
} // namespace

TEST(QevConfiguration, ShellFoldersByDefaultEachWithABackslash) {
  EXPECT_EQ(QevConfiguration::GetMyDocumentsPath(), ShellFolder(CSIDL_PERSONAL));
  EXPECT_EQ(QevConfiguration::GetMyRecentDocumentsPath(), ShellFolder(CSIDL_RECENT));
  EXPECT_GT(QevConfiguration::GetMyRecentDocumentsPath().GetLength(), 3);
}

TEST(QevConfiguration, HostChosenFoldersAndBack) {
  // A missing backslash is added, and one already present is not doubled.
  QevConfiguration::SetMyDocumentsPath(L"C:\\fixture\\docs");
  QevConfiguration::SetMyRecentDocumentsPath(L"C:\\fixture\\recent\\");
  EXPECT_EQ(QevConfiguration::GetMyDocumentsPath(), L"C:\\fixture\\docs\\");
  EXPECT_EQ(QevConfiguration::GetMyRecentDocumentsPath(), L"C:\\fixture\\recent\\");
  // An empty text returns each folder to the shell's, leaving the shared setting as later tests
  // expect.
  QevConfiguration::SetMyDocumentsPath(L"");
  QevConfiguration::SetMyRecentDocumentsPath(L"");
  EXPECT_EQ(QevConfiguration::GetMyDocumentsPath(), ShellFolder(CSIDL_PERSONAL));
  EXPECT_EQ(QevConfiguration::GetMyRecentDocumentsPath(), ShellFolder(CSIDL_RECENT));
}
