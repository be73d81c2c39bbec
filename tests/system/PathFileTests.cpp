// NPath against the file system: attributes and existence, module file names, and the system's
// short and full forms of a path.

#include "native/core/Exception.h"
#include "native/core/HResult.h"
#include "native/core/NUniqueHandle.h"
#include "native/core/SystemErrorText.h"
#include "native/system/NPath.h"

#include "tests/support/CurrentDirectory.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Tavrin::Native::GetSystemErrorText;
using Tavrin::Native::HResultFromWin32;
using Tavrin::Native::NPath;
using Tavrin::Native::Win32Exception;
using TestSupport::CurrentDirectory;
using TestSupport::TempFolder;

namespace {

// Name of the helper module built beside this program; LoadCopy copies it into temp folders under
// other names.
const wchar_t* const TestModuleName = L"PathTestModule.dll";

bool SameText(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

using Library = Tavrin::Native::NModuleHandle;

// The test module beside this program, copied to a path in the folder and loaded from there.
Library LoadCopy(const TempFolder& folder, const std::wstring& relative) {
  // Starts from this program's own path and swaps only the file name, so the module is taken from
  // the program's folder.
  NPath source = NPath::ModuleFileName(nullptr);
  source.SetFileNameFrom(TestModuleName);
  // AddCopy gives the copy's full path. LoadLibraryW can fail, so callers check the returned
  // library with ASSERT_TRUE before using it.
  return Library(LoadLibraryW(folder.AddCopy(relative, static_cast<const wchar_t*>(source)).c_str()));
}

// The code of the Win32Exception that ModuleFileName throws for a module.
long ModuleFileNameFailure(HMODULE module, std::wstring* message = nullptr) {
  try {
    NPath::ModuleFileName(module);
  } catch (const Win32Exception& e) {
    if (message)
      *message = e.message;
    return e.code;
  }
  // Zero means ModuleFileName returned without throwing.
  return 0;
}

} // namespace

TEST(NPathFiles, ExistsAndAttributes) {
  TempFolder temp;
  const std::wstring folder = temp.AddFolder(L"Papers");
  const std::wstring file = temp.AddFile(L"Papers\\note.txt", "hello");
  const std::wstring unicodeFolder = temp.AddFolder(L"Папка 文件夹");
  const std::wstring unicodeFile = temp.AddFile(L"Папка 文件夹\\données-файл.тест", "");
  const std::wstring readOnly = temp.AddFile(L"locked.txt");
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));

  struct Case {
    std::wstring text;
    bool exists;
    DWORD required; // attributes the path must have
  };
  // Doubled separators, Unicode names and a trailing separator must still be found. A missing
  // folder, a file used as a folder, characters forbidden in names and the empty text must all
  // read as absent.
  const Case cases[] = {
      {temp.Path(), true, FILE_ATTRIBUTE_DIRECTORY},
      {folder, true, FILE_ATTRIBUTE_DIRECTORY},
      {folder + L"\\", true, FILE_ATTRIBUTE_DIRECTORY},
      {temp.Path() + L"\\\\Papers\\\\\\note.txt", true, 0},
      {file, true, 0},
      {unicodeFolder, true, FILE_ATTRIBUTE_DIRECTORY},
      {unicodeFile, true, 0},
      {readOnly, true, FILE_ATTRIBUTE_READONLY},
      {temp.PathOf(L"missing.txt"), false, 0},
      {temp.PathOf(L"missing\\note.txt"), false, 0},
      {temp.PathOf(L"Papers\\note.txt\\inside"), false, 0},
      {temp.PathOf(L"bad|name<>.txt"), false, 0},
      {L"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const NPath path(c.text);
    // Stops the row if the text was dropped to the empty path, since every later check would then
    // test the wrong path.
    ASSERT_EQ(std::wstring(path).empty(), c.text.empty());
    const DWORD attributes = path.GetAttributes();
    EXPECT_EQ(path.Exists(), c.exists);
    EXPECT_EQ(attributes == INVALID_FILE_ATTRIBUTES, !c.exists);
    // GetAttributes must give exactly what the system returns for the same text.
    EXPECT_EQ(attributes, GetFileAttributesW(path));
    if (c.exists) {
      EXPECT_EQ(attributes & c.required, c.required);
      // The required mask also tells the kind: only folder rows require FILE_ATTRIBUTE_DIRECTORY,
      // so every other existing row must be a file.
      EXPECT_EQ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, c.required == FILE_ATTRIBUTE_DIRECTORY);
    }
  }
}

TEST(NPathFiles, ExistsFollowsTheFileSystem) {
  TempFolder temp;
  // The path is made before its file exists; the three checks around creation and deletion show
  // that Exists asks the file system on every call.
  const NPath file(temp.PathOf(L"later.txt"));
  EXPECT_FALSE(file.Exists());
  temp.AddFile(L"later.txt");
  EXPECT_TRUE(file.Exists());
  ASSERT_TRUE(DeleteFileW(file));
  EXPECT_FALSE(file.Exists());
}

TEST(NPathFiles, ModuleFileNameOfTheProgram) {
  wchar_t expected[MAX_PATH + 1] = L"";
  ASSERT_NE(GetModuleFileNameW(nullptr, expected, MAX_PATH + 1), 0u);
  const NPath program = NPath::ModuleFileName(nullptr);
  // ModuleFileName of null names the running program and must match the system's own answer.
  EXPECT_STREQ(program, NPath(expected));
  EXPECT_TRUE(SameText(program.GetFileName(), L"PathTests.exe"));
  EXPECT_TRUE(SameText(program.GetExtension(), L".exe"));
  EXPECT_NE(program.GetDriveLetter(), L'\0');
  EXPECT_TRUE(program.Exists());
  EXPECT_FALSE(program.GetAttributes() & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(NPathFiles, ModuleFileNameOfALoadedModule) {
  const NPath kernel = NPath::ModuleFileName(GetModuleHandleW(L"kernel32.dll"));
  EXPECT_TRUE(SameText(kernel.GetFileName(), L"kernel32.dll"));
  EXPECT_TRUE(kernel.Exists());

  TempFolder temp;
  Library module = LoadCopy(temp, L"Модуль\\copy.dll");
  ASSERT_TRUE(module);
  EXPECT_STREQ(NPath::ModuleFileName(module.Get()), temp.PathOf(L"Модуль\\copy.dll").c_str());
}

TEST(NPathFiles, ModuleFileNameOfABogusModuleThrows) {
  // The address of a heap buffer, which belongs to no loaded module, is passed as a module handle.
  std::vector<char> notAModule(64);
  // A different error is set first, so the check below proves that the failed call set
  // ERROR_MOD_NOT_FOUND itself.
  SetLastError(0xDEAD);
  std::wstring message;
  const long code = ModuleFileNameFailure(reinterpret_cast<HMODULE>(notAModule.data()), &message);
  EXPECT_EQ(code, HResultFromWin32(GetLastError()));
  EXPECT_EQ(code, HResultFromWin32(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(message, GetSystemErrorText(ERROR_MOD_NOT_FOUND)); // the system's text, no prefix
  EXPECT_FALSE(message.empty());

  // A module that was loaded and freed again.
  TempFolder temp;
  Library module = LoadCopy(temp, L"freed.dll");
  ASSERT_TRUE(module);
  // The raw handle is kept before Reset frees the module, so the call asks about a handle that no
  // longer names a loaded module.
  HMODULE handle = module.Get();
  module.Reset();
  EXPECT_EQ(ModuleFileNameFailure(handle), HResultFromWin32(ERROR_MOD_NOT_FOUND));
}

// A module name must fit in 259 characters; a longer one is refused, never cut short.
TEST(NPathFiles, ModuleFileNameBeyondTheLimitThrows) {
  TempFolder temp;
  // A module name of six characters in subfolders whose length makes its path as long as wanted.
  const auto relativePath = [&](std::size_t total, wchar_t module) {
    // The folder run is the total minus the temp folder, its joining backslash and the six
    // characters of the m.dll name with its separator, so the final path has exactly the total
    // length. A backslash every 201 characters splits the run into folder names of 200 characters
    // without changing its length.
    std::wstring folders(total - temp.Path().size() - 1 - wcslen(L"\\m.dll"), L's');
    for (std::size_t i = 200; i + 1 < folders.size(); i += 201)
      folders[i] = L'\\';
    return folders + L"\\" + module + L".dll";
  };
  // The temp folder must leave room for the subtraction above, which would otherwise wrap around
  // as an unsigned value.
  ASSERT_LT(temp.Path().size(), NPath::MaxPath - 20);

  const std::wstring longestName = relativePath(NPath::MaxPath, L'a');
  Library longest = LoadCopy(temp, longestName);
  ASSERT_TRUE(longest);
  const NPath path = NPath::ModuleFileName(longest.Get());
  // A name of exactly NPath::MaxPath characters is returned whole.
  EXPECT_EQ(wcslen(path), NPath::MaxPath);
  EXPECT_STREQ(path, temp.PathOf(longestName).c_str());

  for (std::size_t total : {NPath::MaxPath + 1, NPath::MaxPath + 100}) {
    SCOPED_TRACE(total);
    Library tooLong = LoadCopy(temp, relativePath(total, total == NPath::MaxPath + 1 ? L'b' : L'c'));
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(ModuleFileNameFailure(tooLong.Get()), HResultFromWin32(ERROR_INSUFFICIENT_BUFFER));
  }
}

TEST(NPathFiles, FullPathOfARelativePath) {
  TempFolder temp;
  temp.AddFolder(L"sub");
  // Relative cases resolve against this current folder, and the test stops if the folder could not
  // be set.
  CurrentDirectory current(temp.Path());
  ASSERT_TRUE(current.changed);
  // The parent folder comes back with a trailing separator and GetFolder drops it, so appending
  // x.txt with its backslash gives a single separator.
  const std::wstring parent(NPath(temp.Path()).GetParentFolder().GetFolder());

  struct Case {
    const wchar_t* text;
    std::wstring full;
  };
  // Dot segments and folders that do not exist are resolved as text alone. A trailing separator
  // stays, and an absolute path passes through unchanged.
  const Case cases[] = {
      {L"sub\\file.txt", temp.PathOf(L"sub\\file.txt")},
      {L"file.txt", temp.PathOf(L"file.txt")},
      {L".\\sub\\..\\other\\файл.txt", temp.PathOf(L"other\\файл.txt")},
      {L"..\\x.txt", parent + L"\\x.txt"},
      {L"sub\\", temp.PathOf(L"sub\\")},
      {L"C:\\x\\y.txt", L"C:\\x\\y.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    NPath path(c.text);
    EXPECT_EQ(path.GetFullPath(), c.full);
    // GetFullPath leaves the path's text alone; only MakeFull replaces it.
    EXPECT_STREQ(path, NPath(c.text)); // unchanged
    path.MakeFull();
    EXPECT_STREQ(path, c.full.c_str());
  }
}

TEST(NPathFiles, FullPathBeyondTheLimitIsEmpty) {
  TempFolder temp;
  // The deep folder's path is MaxPath - 39 characters long. A backslash plus 38 f characters
  // reaches MaxPath exactly, and 39 go one over.
  const std::wstring deep = temp.AddFolder(std::wstring(NPath::MaxPath - 40 - temp.Path().size(), L'd'));
  CurrentDirectory current(deep);
  ASSERT_TRUE(current.changed);

  NPath fits(std::wstring(38, L'f'));
  EXPECT_EQ(fits.GetFullPath().size(), NPath::MaxPath);
  NPath tooLong(std::wstring(39, L'f'));
  // An over-long result is not cut short: both the getter and MakeFull give the empty path.
  EXPECT_EQ(tooLong.GetFullPath(), L"");
  tooLong.MakeFull();
  EXPECT_STREQ(tooLong, L"");

  NPath empty;
  EXPECT_EQ(empty.GetFullPath(), L""); // the call fails
  empty.MakeFull();
  EXPECT_STREQ(empty, L"");
}

TEST(NPathFiles, ShortPathOfAnExistingPath) {
  TempFolder temp;
  // Long names with spaces have short forms shorter than themselves, which the size check below
  // depends on.
  const std::wstring file = temp.AddFile(L"A Long Folder Name\\a long file name.text", "x");
  const std::wstring unicodeFile = temp.AddFile(L"Папка 文件夹\\données-файл.тест", "x");
  for (const std::wstring& text : {file, unicodeFile}) {
    SCOPED_TRACE(testing::PrintToString(text));
    NPath path(text);
    const std::wstring shortPath = path.GetShortPath();
    ASSERT_FALSE(shortPath.empty());
    EXPECT_LT(shortPath.size(), text.size());
    const NPath shortened(shortPath);
    EXPECT_TRUE(shortened.Exists());
    // The 8.3 limits apply: the title has at most 8 characters, the extension with its dot at most
    // 4, and the last folder name at most 12.
    EXPECT_LE(shortened.GetTitle().size(), 8u);
    EXPECT_LE(shortened.GetExtension().size(), 4u);
    EXPECT_LE(NPath(shortened.GetFolder()).GetFileName().size(), 12u);
    wchar_t longForm[MAX_PATH + 1] = L"";
    // Expanding the short form again must give the original text, compared without case.
    ASSERT_NE(GetLongPathNameW(shortPath.c_str(), longForm, MAX_PATH + 1), 0u);
    EXPECT_TRUE(SameText(longForm, text));
    EXPECT_STREQ(path, text.c_str()); // unchanged
    path.MakeShort();
    EXPECT_EQ(std::wstring(path), shortPath);
  }
}

TEST(NPathFiles, ShortPathOfAMissingPathIsEmpty) {
  TempFolder temp;
  NPath missing(temp.PathOf(L"no such folder\\no such file.txt"));
  // A path with no file behind it has no short form. The getter gives empty text and MakeShort
  // empties the path, just as for the empty path.
  EXPECT_EQ(missing.GetShortPath(), L"");
  missing.MakeShort();
  EXPECT_STREQ(missing, L"");
  EXPECT_EQ(NPath().GetShortPath(), L"");
}
