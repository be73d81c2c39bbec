#include "framework/CFileFind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A scratch folder with two files and a subfolder, removed afterwards.
class FileFindTest : public ::testing::Test {
protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"cfilefind_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((folder + L"sub").c_str(), nullptr));
    for (const wchar_t* name : {L"a.txt", L"b.doc"}) {
      HANDLE file = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
  }
  void TearDown() override {
    DeleteFileW((folder + L"a.txt").c_str());
    DeleteFileW((folder + L"b.doc").c_str());
    RemoveDirectoryW((folder + L"sub").c_str());
    RemoveDirectoryW(folder.c_str());
  }
  std::wstring folder;
};

} // namespace

TEST_F(FileFindTest, VisitsEveryEntryIncludingTheLast) {
  CFileFind finder;
  bool working = finder.FindFile((folder + L"*").c_str());
  ASSERT_TRUE(working);
  std::set<std::wstring> paths, directories;
  int dots = 0;
  while (working) {
    working = finder.FindNextFile();
    if (finder.IsDots()) {
      ++dots;
      continue;
    }
    paths.insert(finder.GetFilePath().GetString());
    if (finder.IsDirectory())
      directories.insert(finder.GetFileName().GetString());
  }
  EXPECT_EQ(dots, 2);
  EXPECT_EQ(paths, (std::set<std::wstring>{folder + L"a.txt", folder + L"b.doc", folder + L"sub"}));
  EXPECT_EQ(directories, std::set<std::wstring>{L"sub"});
  EXPECT_FALSE(finder.FindNextFile()); // past the end
}

TEST_F(FileFindTest, PatternSelectsAndRootPrefixes) {
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile((folder + L"*.doc").c_str()));
  EXPECT_EQ(finder.GetRoot(), folder.c_str());
  EXPECT_FALSE(finder.FindNextFile()); // the only match
  EXPECT_EQ(finder.GetFileName(), L"b.doc");
  EXPECT_FALSE(finder.IsDirectory());
  EXPECT_FALSE(finder.IsDots());
  finder.Close();
  EXPECT_TRUE(finder.GetFilePath().IsEmpty());
}

TEST_F(FileFindTest, NothingFound) {
  CFileFind finder;
  EXPECT_FALSE(finder.FindFile((folder + L"*.none").c_str()));
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_FALSE(finder.FindFile((folder + L"missing\\*").c_str()));
}
