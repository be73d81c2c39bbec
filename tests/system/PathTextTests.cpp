// NPath as text: normalisation, components, setters and transformations. Nothing here touches the
// file system.

#include "native/system/NPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using Tavrin::Native::NPath;

namespace {

// Quotes a case text for traces; a null pointer shows as (null) because std::wstring cannot be
// built from null.
std::string Shown(const wchar_t* text) {
  return testing::PrintToString(std::wstring(text ? text : L"(null)"));
}

std::wstring Repeat(std::size_t count, wchar_t c) { return std::wstring(count, c); }

// Expected split of one text. The drive, directory, title and extension joined in that order
// rebuild the normalised text, which AgreesWithTheRuntime checks through _wmakepath_s.
struct NormalisedCase {
  const wchar_t* text;
  const wchar_t* normalised;
  const wchar_t* drive;
  const wchar_t* directory;
  const wchar_t* title;
  const wchar_t* extension;
};

// Runs of backslashes collapse to one, except that a leading run keeps two for a UNC name; slashes
// are left as they are. The extension starts at the last dot of the file name, so c.d.e splits as
// c.d and .e, .profile has an empty title, and .. splits into . and . again.
const NormalisedCase normalisedCases[] = {
    {L"C:\\\\Docs\\\\\\\\a.txt", L"C:\\Docs\\a.txt", L"C:", L"\\Docs\\", L"a", L".txt"},
    {L"C:\\Docs\\a.txt", L"C:\\Docs\\a.txt", L"C:", L"\\Docs\\", L"a", L".txt"},
    {L"\\\\server\\\\share\\\\\\dir\\f.doc", L"\\\\server\\share\\dir\\f.doc", L"",
     L"\\\\server\\share\\dir\\", L"f", L".doc"},
    {L"\\\\\\server\\share\\f", L"\\\\server\\share\\f", L"", L"\\\\server\\share\\", L"f", L""},
    {L"\\\\", L"\\\\", L"", L"\\\\", L"", L""},
    {L"\\", L"\\", L"", L"\\", L"", L""},
    {L"C:\\", L"C:\\", L"C:", L"\\", L"", L""},
    {L"C:\\\\\\", L"C:\\", L"C:", L"\\", L"", L""},
    {L"C:", L"C:", L"C:", L"", L"", L""},
    {L"C:Docs\\a.txt", L"C:Docs\\a.txt", L"C:", L"Docs\\", L"a", L".txt"},
    {L"1:x", L"1:x", L"1:", L"", L"x", L""}, // any character before a colon is a drive
    {L"docs\\a.txt", L"docs\\a.txt", L"", L"docs\\", L"a", L".txt"},
    {L"..\\a\\b.txt", L"..\\a\\b.txt", L"", L"..\\a\\", L"b", L".txt"},
    {L"a.txt", L"a.txt", L"", L"", L"a", L".txt"},
    {L"C:/Docs//a.txt", L"C:/Docs//a.txt", L"C:", L"/Docs//", L"a", L".txt"}, // only backslashes collapse
    {L"C:\\a/\\\\b", L"C:\\a/\\b", L"C:", L"\\a/\\", L"b", L""},
    {L"C:\\Docs\\\\", L"C:\\Docs\\", L"C:", L"\\Docs\\", L"", L""},
    {L"C:\\v1.2\\readme", L"C:\\v1.2\\readme", L"C:", L"\\v1.2\\", L"readme", L""},
    {L"C:\\a.b\\c.d.e", L"C:\\a.b\\c.d.e", L"C:", L"\\a.b\\", L"c.d", L".e"},
    {L"C:\\a\\Makefile", L"C:\\a\\Makefile", L"C:", L"\\a\\", L"Makefile", L""},
    {L"C:\\a\\b.", L"C:\\a\\b.", L"C:", L"\\a\\", L"b", L"."},
    {L"C:\\a\\.profile", L"C:\\a\\.profile", L"C:", L"\\a\\", L"", L".profile"},
    {L".", L".", L"", L"", L"", L"."},
    {L"..", L"..", L"", L"", L".", L"."},
    {L"D:\\Données\\文件\\résumé.тест", L"D:\\Données\\文件\\résumé.тест", L"D:", L"\\Données\\文件\\",
     L"résumé", L".тест"},
    {L"", L"", L"", L"", L"", L""},
};

// The C runtime's own split, with the fixed component sizes.
struct RuntimeParts {
  // Buffers are sized from NPath's limits plus a terminator, so _wsplitpath_s fails if any
  // component is longer than NPath allows.
  wchar_t drive[NPath::MaxDrive + 1] = L"";
  wchar_t directory[NPath::MaxDirectory + 1] = L"";
  wchar_t title[NPath::MaxTitle + 1] = L"";
  wchar_t extension[NPath::MaxExtension + 1] = L"";
  // Stays -1 until the constructor stores the split's result; zero means success.
  int result = -1;

  explicit RuntimeParts(const wchar_t* text) {
    result = _wsplitpath_s(text, drive, std::size(drive), directory, std::size(directory), title,
                           std::size(title), extension, std::size(extension));
  }
};

} // namespace

TEST(NPathText, NormalisesAndSplits) {
  for (const NormalisedCase& c : normalisedCases) {
    SCOPED_TRACE(Shown(c.text));
    const NPath path(c.text);
    EXPECT_STREQ(path, c.normalised);
    EXPECT_EQ(path.GetDrive(), c.drive);
    EXPECT_EQ(path.GetDirectory(), c.directory);
    EXPECT_EQ(path.GetTitle(), c.title);
    EXPECT_EQ(path.GetExtension(), c.extension);
    EXPECT_EQ(path.GetFileName(), std::wstring(c.title) + c.extension);
    EXPECT_EQ(path.GetDirectoryPart(), std::wstring(c.drive) + c.directory);
    // With no drive, c.drive[0] is the terminator, so GetDriveLetter must give a null character.
    EXPECT_EQ(path.GetDriveLetter(), c.drive[0]);
    // Both pointers point into the path's own text. For C:\Docs\a.txt the folder part has 2 + 6 =
    // 8 characters, so the file name starts at offset 8 and the extension at 9.
    const std::size_t folderLength = wcslen(c.drive) + wcslen(c.directory);
    EXPECT_EQ(path.FileNamePointer(), static_cast<const wchar_t*>(path) + folderLength);
    EXPECT_EQ(path.ExtensionPointer(), static_cast<const wchar_t*>(path) + folderLength + wcslen(c.title));
  }
}

TEST(NPathText, NormalisedTextStaysAsItIs) {
  for (const NormalisedCase& c : normalisedCases) {
    SCOPED_TRACE(Shown(c.text));
    // Normalising twice changes nothing, and the string constructor and SetPath normalise just as
    // the pointer constructor does.
    EXPECT_STREQ(NPath(c.normalised), c.normalised);
    EXPECT_STREQ(NPath(std::wstring(c.text)), c.normalised);
    NPath path(L"X:\\before.txt");
    path.SetPath(c.text);
    EXPECT_STREQ(path, c.normalised);
  }
}

// The components agree with the runtime's _wsplitpath_s, and _wmakepath_s composes them back.
TEST(NPathText, AgreesWithTheRuntime) {
  for (const NormalisedCase& c : normalisedCases) {
    SCOPED_TRACE(Shown(c.text));
    const NPath path(c.text);
    // The runtime splits the normalised text, read through the path's conversion to const
    // wchar_t*.
    const RuntimeParts parts(path);
    ASSERT_EQ(parts.result, 0);
    EXPECT_EQ(path.GetDrive(), parts.drive);
    EXPECT_EQ(path.GetDirectory(), parts.directory);
    EXPECT_EQ(path.GetTitle(), parts.title);
    EXPECT_EQ(path.GetExtension(), parts.extension);
    wchar_t composed[NPath::MaxPath + 1] = L"#";
    ASSERT_EQ(_wmakepath_s(composed, std::size(composed), parts.drive, parts.directory, parts.title,
                           parts.extension),
              0);
    // The components rejoined by the runtime must rebuild the normalised text exactly.
    EXPECT_STREQ(composed, path);
    // Collapsing touches only the directory.
    const RuntimeParts original(c.text);
    EXPECT_EQ(path.GetTitle(), original.title);
    EXPECT_EQ(path.GetExtension(), original.extension);
  }
}

TEST(NPathText, NullAndEmptyAreTheEmptyPath) {
  // A default path, a null pointer, an empty literal and an empty std::wstring must all give one
  // and the same empty path.
  for (const NPath& path :
       {NPath(), NPath(static_cast<const wchar_t*>(nullptr)), NPath(L""), NPath(std::wstring())}) {
    EXPECT_STREQ(path, L"");
    EXPECT_EQ(path.GetDrive(), L"");
    EXPECT_EQ(path.GetFileName(), L"");
    EXPECT_EQ(path.GetDriveLetter(), L'\0');
    // The pointers of an empty path point to a terminator; EXPECT_STREQ would fail here on a null
    // pointer.
    EXPECT_STREQ(path.FileNamePointer(), L"");
    EXPECT_STREQ(path.ExtensionPointer(), L"");
  }
  NPath path(L"C:\\a.txt");
  // SetPath with null clears an existing path instead of keeping it.
  path.SetPath(nullptr);
  EXPECT_STREQ(path, L"");
}

TEST(NPathText, WideStringIsReadToItsFirstNull) {
  // The explicit length of 18 keeps the embedded null inside the string. NPath stops there, so
  // only the first path remains, collapsed.
  const std::wstring text(L"C:\\\\a.txt\0C:\\b.txt", 18);
  EXPECT_STREQ(NPath(text), L"C:\\a.txt");
}

TEST(NPathText, CopiesAreIndependent) {
  NPath original(L"C:\\a\\b.txt");
  // Copies own their text: a change to either side never shows in the other.
  NPath copy(original);
  copy.SetTitle(L"c");
  EXPECT_STREQ(original, L"C:\\a\\b.txt");
  EXPECT_STREQ(copy, L"C:\\a\\c.txt");

  NPath assigned;
  assigned = original;
  original.SetExtension(L"doc");
  EXPECT_STREQ(assigned, L"C:\\a\\b.txt");
  EXPECT_STREQ(original, L"C:\\a\\b.doc");

  assigned = L"C:\\\\x\\\\y.txt"; // from text: normalised
  EXPECT_STREQ(assigned, L"C:\\x\\y.txt");
  // The implicit conversion gives the normalised text, ready for C-style calls.
  const wchar_t* text = assigned;
  EXPECT_STREQ(text, L"C:\\x\\y.txt");
}

namespace {

// A named change, the starting path it is applied to, and the text it must leave.
struct ChangeCase {
  const wchar_t* name;
  const wchar_t* start;
  std::function<void(NPath&)> change;
  const wchar_t* expected;
};

void CheckChanges(const std::vector<ChangeCase>& cases) {
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(std::string(Shown(c.start)) + " " + Shown(c.name));
    NPath path(c.start);
    c.change(path);
    EXPECT_STREQ(path, c.expected);
    // Rebuilding from the result must give the same text, which holds only if each change leaves
    // normalised text.
    EXPECT_STREQ(NPath(static_cast<const wchar_t*>(path)), c.expected); // the result is normalised
  }
}

} // namespace

TEST(NPathText, SettersReplaceOneComponent) {
  const wchar_t* file = L"C:\\a\\b.txt";
  // SetDrive takes a letter with or without its colon, and an empty text, null or letter zero
  // removes the drive. SetDirectory adds a missing final separator and collapses doubled ones.
  // SetFolderFrom keeps only the folder part of its argument, so D:\x\y gives D:\x as the folder,
  // with y read as a file name. SetFileNameFrom keeps only the name part, so a folder text clears
  // the name.
  CheckChanges({
      {L"SetDrive D:", file, [](NPath& p) { p.SetDrive(L"D:"); }, L"D:\\a\\b.txt"},
      {L"SetDrive D", file, [](NPath& p) { p.SetDrive(L"D"); }, L"D:\\a\\b.txt"},
      {L"SetDrive empty", file, [](NPath& p) { p.SetDrive(L""); }, L"\\a\\b.txt"},
      {L"SetDrive null", file, [](NPath& p) { p.SetDrive(nullptr); }, L"\\a\\b.txt"},
      {L"SetDrive relative", L"a.txt", [](NPath& p) { p.SetDrive(L"D:"); }, L"D:a.txt"},
      {L"SetDriveLetter", file, [](NPath& p) { p.SetDriveLetter(L'E'); }, L"E:\\a\\b.txt"},
      {L"SetDriveLetter 0", file, [](NPath& p) { p.SetDriveLetter(L'\0'); }, L"\\a\\b.txt"},
      {L"SetDirectory", file, [](NPath& p) { p.SetDirectory(L"\\x\\y"); }, L"C:\\x\\y\\b.txt"},
      {L"SetDirectory separator", file, [](NPath& p) { p.SetDirectory(L"\\x\\y\\"); }, L"C:\\x\\y\\b.txt"},
      {L"SetDirectory slash", file, [](NPath& p) { p.SetDirectory(L"/x/"); }, L"C:/x/b.txt"},
      {L"SetDirectory doubled", file, [](NPath& p) { p.SetDirectory(L"\\\\x\\\\\\y\\\\"); },
       L"C:\\x\\y\\b.txt"},
      {L"SetDirectory empty", file, [](NPath& p) { p.SetDirectory(L""); }, L"C:b.txt"},
      {L"SetTitle", file, [](NPath& p) { p.SetTitle(L"c"); }, L"C:\\a\\c.txt"},
      {L"SetTitle empty", file, [](NPath& p) { p.SetTitle(L""); }, L"C:\\a\\.txt"},
      {L"SetTitle Unicode", file, [](NPath& p) { p.SetTitle(L"Überblick-概要"); },
       L"C:\\a\\Überblick-概要.txt"},
      {L"SetExtension", L"C:\\a\\b.doc", [](NPath& p) { p.SetExtension(L"txt"); }, L"C:\\a\\b.txt"},
      {L"SetExtension dot", L"C:\\a\\b.doc", [](NPath& p) { p.SetExtension(L".txt"); }, L"C:\\a\\b.txt"},
      {L"SetExtension empty", L"C:\\a\\b.doc", [](NPath& p) { p.SetExtension(L""); }, L"C:\\a\\b"},
      {L"SetExtension on none", L"C:\\a\\b", [](NPath& p) { p.SetExtension(L"txt"); }, L"C:\\a\\b.txt"},
      {L"SetFolderFrom", file, [](NPath& p) { p.SetFolderFrom(L"D:\\x\\y\\z.doc"); }, L"D:\\x\\y\\b.txt"},
      {L"SetFolderFrom no separator", file, [](NPath& p) { p.SetFolderFrom(L"D:\\x\\y"); }, L"D:\\x\\b.txt"},
      {L"SetFolderFrom UNC", file, [](NPath& p) { p.SetFolderFrom(L"\\\\srv\\share\\"); },
       L"\\\\srv\\share\\b.txt"},
      {L"SetFolderFrom doubled", file, [](NPath& p) { p.SetFolderFrom(L"D:\\\\x\\\\"); }, L"D:\\x\\b.txt"},
      {L"SetFolderFrom empty", file, [](NPath& p) { p.SetFolderFrom(L""); }, L"b.txt"},
      {L"SetFolderFrom null", file, [](NPath& p) { p.SetFolderFrom(nullptr); }, L"b.txt"},
      {L"SetFileNameFrom", file, [](NPath& p) { p.SetFileNameFrom(L"D:\\x\\new.doc"); }, L"C:\\a\\new.doc"},
      {L"SetFileNameFrom name", file, [](NPath& p) { p.SetFileNameFrom(L"noext"); }, L"C:\\a\\noext"},
      {L"SetFileNameFrom folder", file, [](NPath& p) { p.SetFileNameFrom(L"D:\\x\\"); }, L"C:\\a\\"},
      {L"SetFileNameFrom empty", file, [](NPath& p) { p.SetFileNameFrom(L""); }, L"C:\\a\\"},
      {L"SetFileNameFrom null", file, [](NPath& p) { p.SetFileNameFrom(nullptr); }, L"C:\\a\\"},
      {L"SetFileNameFrom on folder", L"C:\\a\\", [](NPath& p) { p.SetFileNameFrom(L"b.txt"); },
       L"C:\\a\\b.txt"},
      {L"SetPath", file, [](NPath& p) { p.SetPath(L"X:\\\\y\\\\z"); }, L"X:\\y\\z"},
  });
}

TEST(NPathText, TrailingSeparator) {
  struct Case {
    const wchar_t* text;
    const wchar_t* added;   // after AddTrailingSeparator
    const wchar_t* removed; // after RemoveTrailingSeparator
  };
  const Case cases[] = {
      {L"C:\\Docs\\Sub", L"C:\\Docs\\Sub\\", L"C:\\Docs\\Sub"},
      {L"C:\\Docs\\Sub\\", L"C:\\Docs\\Sub\\", L"C:\\Docs\\Sub"},
      {L"C:\\Docs", L"C:\\Docs\\", L"C:\\Docs"},
      {L"C:\\a\\b.txt", L"C:\\a\\b.txt\\", L"C:\\a\\b.txt"}, // a file part stays
      {L"C:\\a\\.txt", L"C:\\a\\.txt\\", L"C:\\a\\.txt"},
      {L"C:\\a\\b.", L"C:\\a\\b.\\", L"C:\\a\\b."},
      {L"rel", L"rel\\", L"rel"},
      {L"rel\\", L"rel\\", L"rel"},
      {L"C:\\", L"C:\\", L"C:\\"}, // roots keep their separator
      {L"C:/", L"C:/", L"C:/"},
      {L"\\", L"\\", L"\\"},
      {L"/", L"/", L"/"},
      {L"C:", L"C:", L"C:"},
      {L"", L"", L""},
      {L"C:/a/b", L"C:/a/b\\", L"C:/a/b"},
      {L"C:/a/b/", L"C:/a/b/", L"C:/a/b"}, // a slash ends a folder as well as a backslash
      {L"\\\\srv\\share\\dir\\", L"\\\\srv\\share\\dir\\", L"\\\\srv\\share\\dir"},
      {L"\\\\srv\\share", L"\\\\srv\\share\\", L"\\\\srv\\share"},
      {L"\\\\srv\\share\\", L"\\\\srv\\share\\", L"\\\\srv\\share\\"}, // a share root stays
      {L"\\\\srv\\", L"\\\\srv\\", L"\\\\srv\\"},
      {L"\\\\", L"\\\\", L"\\\\"},
      {L"//srv/share/", L"//srv/share/", L"//srv/share/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    NPath added(c.text);
    added.AddTrailingSeparator();
    EXPECT_STREQ(added, c.added);
    NPath removed(c.text);
    removed.RemoveTrailingSeparator();
    EXPECT_STREQ(removed, c.removed);
  }
}

TEST(NPathText, FolderAndParentFolder) {
  struct Case {
    const wchar_t* text;
    const wchar_t* folder;
    const wchar_t* parent;
  };
  // GetFolder drops everything from the last separator on, unless that would cut into a root, so
  // C:\a.txt gives the drive root. GetParentFolder drops the last name and keeps its separator.
  // For a path that already ends in a separator it steps up one folder instead, so a\b with a
  // trailing separator gives a with its separator.
  const Case cases[] = {
      {L"C:\\a\\b\\c.txt", L"C:\\a\\b", L"C:\\a\\b\\"}, // the folder that holds a file
      {L"C:\\a\\b\\", L"C:\\a\\b", L"C:\\a\\"},
      {L"C:\\a\\b", L"C:\\a", L"C:\\a\\"},
      {L"C:\\a.txt", L"C:\\", L"C:\\"},
      {L"C:\\", L"C:\\", L"C:\\"},
      {L"a.txt", L"", L""},
      {L"a\\b\\", L"a\\b", L"a\\"},
      {L"\\\\srv\\share\\f.txt", L"\\\\srv\\share\\", L"\\\\srv\\share\\"},
      {L"", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    const NPath path(c.text);
    EXPECT_STREQ(path.GetFolder(), c.folder);
    EXPECT_STREQ(path.GetParentFolder(), c.parent);
    EXPECT_STREQ(path, NPath(c.text)); // the getters leave the path alone
  }
}

TEST(NPathText, MoveUp) {
  struct Case {
    const wchar_t* text;
    const wchar_t* expected;
    bool moved;
  };
  // MoveUp reports false and changes nothing when the path is a root, a bare drive, a lone
  // separator, a UNC share root or empty. A single relative name moves up to the empty path and
  // still reports true.
  const Case cases[] = {
      {L"C:\\a\\b", L"C:\\a\\", true},
      {L"C:\\a\\b\\", L"C:\\a\\", true},
      {L"C:\\a\\b.txt", L"C:\\a\\", true},
      {L"C:\\a\\", L"C:\\", true},
      {L"C:\\", L"C:\\", false},
      {L"C:", L"C:", false},
      {L"\\", L"\\", false},
      {L"", L"", false},
      {L"rel", L"", true},
      {L"a\\b\\", L"a\\", true},
      {L"C:/a/b/", L"C:/a/", true},
      {L"\\\\srv\\share\\dir", L"\\\\srv\\share\\", true},
      {L"\\\\srv\\share\\", L"\\\\srv\\share\\", false},
      {L"C:\\Données\\文件\\", L"C:\\Données\\", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    NPath path(c.text);
    EXPECT_EQ(path.MoveUp(), c.moved);
    EXPECT_STREQ(path, c.expected);
  }
}

TEST(NPathText, MoveUpWalksToTheRoot) {
  const std::vector<std::wstring> expected = {L"C:\\a\\b\\", L"C:\\a\\", L"C:\\"};
  NPath path(L"C:\\a\\b\\c.txt");
  std::vector<std::wstring> visited;
  // The bound of 10 keeps the loop finite whatever MoveUp returns. The walk must stop after three
  // steps, having reached the drive root.
  while (path.MoveUp() && visited.size() < 10)
    visited.push_back(static_cast<const wchar_t*>(path));
  EXPECT_EQ(visited, expected);
  EXPECT_STREQ(path, L"C:\\");
}

// Limits: drive 2, directory, title and extension 255 each, whole path 259 characters, measured
// after collapsing doubled backslashes. A text beyond them is the empty path.
TEST(NPathText, TextsWithinTheLimitsAreKept) {
  // Each text is already normalised and sits exactly at one limit, so it must come back unchanged.
  const std::wstring cases[] = {
      L"C:\\" + Repeat(255, L't'),                                        // title 255
      L"C:\\t." + Repeat(254, L'e'),                                      // extension 255, path 259
      L"\\" + Repeat(253, L'd') + L"\\f",                                 // directory 255
      L"C:\\" + Repeat(200, L'd') + L"\\" + Repeat(55, L't'),             // path 259
      L"C:\\" + Repeat(100, L'd') + L"\\" + Repeat(100, L'é') + L".тест", // Unicode counts by character
  };
  for (const std::wstring& text : cases) {
    SCOPED_TRACE(text.size());
    EXPECT_EQ(std::wstring(NPath(text)), text);
  }
}

TEST(NPathText, TextsBeyondTheLimitsBecomeEmpty) {
  // The first row has a path of only 259 characters, so its title alone breaks a limit. The UNC
  // row keeps every part within its limit but totals 268 characters.
  const std::wstring cases[] = {
      L"C:\\" + Repeat(256, L't'),                            // title 256 in a path of 259
      Repeat(256, L't'),                                      // title 256, relative
      L"t." + Repeat(255, L'e'),                              // extension 256
      L"\\" + Repeat(254, L'd') + L"\\f",                     // directory 256
      L"C:\\" + Repeat(200, L'd') + L"\\" + Repeat(56, L't'), // path 260
      L"\\\\srv\\" + Repeat(120, L's') + L"\\" + Repeat(120, L'd') + L"\\" + Repeat(20, L'f'),
      Repeat(100000, L'x'),
  };
  for (const std::wstring& text : cases) {
    SCOPED_TRACE(text.size());
    EXPECT_STREQ(NPath(text), L"");
    // SetPath must drop an over-long text in the same way and replace the path it held.
    NPath path(L"C:\\a.txt");
    path.SetPath(text.c_str());
    EXPECT_STREQ(path, L"");
  }
}

TEST(NPathText, LimitsApplyAfterCollapsing) {
  // The text has 2 characters, then 200 doubled separators, then 13 more characters, making 415,
  // far over MaxPath. Its collapsed form, C:\Docs\a.txt, has only 13.
  std::wstring text = L"C:";
  for (int i = 0; i < 200; ++i)
    text += L"\\\\";
  text += L"Docs\\\\\\\\a.txt";
  ASSERT_GT(text.size(), NPath::MaxPath);
  EXPECT_STREQ(NPath(text), L"C:\\Docs\\a.txt");
  // A leading run collapses to the two backslashes of a UNC path.
  EXPECT_STREQ(NPath(Repeat(100000, L'\\') + L"srv\\share"), L"\\\\srv\\share");
}

TEST(NPathText, ChangesBeyondTheLimitsLeaveTheEmptyPath) {
  // At 308 characters this text is over the path limit, although its folder part of 154 characters
  // would fit with b.txt. The empty results expected from SetFolderFrom and SetFileNameFrom show
  // that an over-long argument empties the path.
  const std::wstring longText = L"D:\\" + Repeat(150, L'd') + L"\\" + Repeat(150, L'f') + L".txt";
  const std::wstring title250 = Repeat(250, L't');
  const std::wstring title251 = Repeat(251, L't');
  const std::wstring title256 = Repeat(256, L't');
  const std::wstring directory256 = L"\\" + Repeat(254, L'd') + L"\\";
  // Adding a separator turns the last name into a folder. With 254 t characters the directory
  // becomes 256 long and the result is empty; with 253 it becomes 255 and stays within the limits.
  const std::wstring deepFile = L"C:\\" + Repeat(254, L't');
  const std::wstring deeperFile = L"C:\\" + Repeat(253, L't');
  const wchar_t* file = L"C:\\a\\b.txt";
  // In the title 250 row, the folder part of 5 characters, the 250-character title and .txt make
  // exactly 259; one more title character empties the path.
  CheckChanges({
      {L"SetTitle 250 (259 in all)", file, [&](NPath& p) { p.SetTitle(title250.c_str()); },
       (L"C:\\a\\" + title250 + L".txt").c_str()},
      {L"SetTitle 251 (260 in all)", file, [&](NPath& p) { p.SetTitle(title251.c_str()); }, L""},
      {L"SetTitle 256", L"b.txt", [&](NPath& p) { p.SetTitle(title256.c_str()); }, L""},
      {L"SetExtension 256", L"b", [&](NPath& p) { p.SetExtension(title256.c_str()); }, L""},
      {L"SetDirectory 256", L"b", [&](NPath& p) { p.SetDirectory(directory256.c_str()); }, L""},
      {L"SetFolderFrom a long text", file, [&](NPath& p) { p.SetFolderFrom(longText.c_str()); }, L""},
      {L"SetFileNameFrom a long text", file, [&](NPath& p) { p.SetFileNameFrom(longText.c_str()); }, L""},
      {L"AddTrailingSeparator to directory 256", deepFile.c_str(), [](NPath& p) { p.AddTrailingSeparator(); },
       L""},
      {L"AddTrailingSeparator to directory 255", deeperFile.c_str(),
       [](NPath& p) { p.AddTrailingSeparator(); }, (deeperFile + L"\\").c_str()},
  });
}
