#pragma once
// A file path held as normalised text, taken apart and put together by its four classic
// components: drive ("C:"), directory (up to and including the last backslash or slash), title
// (up to the last dot of the file part) and extension (from that dot on, the dot included).
//
// Normalisation, applied by every constructor and every operation that changes the path:
// - each backslash from the second character on that is followed by another backslash is
//   removed, so "C:\\Docs\\\\a.txt" becomes "C:\Docs\a.txt" and a UNC path keeps its two
//   leading backslashes;
// - the text is split and composed again the way the C runtime's _wsplitpath_s and _wmakepath_s
//   do: a directory gets a backslash when it ends in no separator, an extension gets its dot;
// - the result must fit the fixed limits below (measured after collapsing): drive 2 characters,
//   directory, title and extension 255 each, the whole path 259. A path that does not fit
//   becomes the empty path. The same holds for the texts given to the setters: a text that does
//   not split within the limits, or a result that does not fit, leaves the path empty. An empty
//   path names nothing, so a path that cannot be held never silently names another file.
//
// Forward slashes are kept as given; they separate components like backslashes.

#include <cstddef>
#include <string>

struct HINSTANCE__;

namespace Tavrin {
namespace Native {

class NPath {
public:
  using Module = HINSTANCE__*; // HMODULE

  static constexpr std::size_t MaxDrive = 2;
  static constexpr std::size_t MaxDirectory = 255;
  static constexpr std::size_t MaxTitle = 255;
  static constexpr std::size_t MaxExtension = 255;
  static constexpr std::size_t MaxPath = 259;

  // A null text is the empty path. A std::wstring is read up to its first null character.
  NPath(const wchar_t* text = nullptr);
  NPath(const std::wstring& text);

  operator const wchar_t*() const { return text.c_str(); }

  void SetPath(const wchar_t* text);

  // The file name of a loaded module (null: the program), normalised. Throws Win32Exception with
  // the last error when the system cannot give it, and with ERROR_INSUFFICIENT_BUFFER when the
  // name is longer than MaxPath; the message is the system's text alone.
  static NPath ModuleFileName(Module module);

  // GetFileAttributesW of the path: INVALID_FILE_ATTRIBUTES (0xFFFFFFFF) when it is missing,
  // unreachable or malformed.
  unsigned long GetAttributes() const;
  // True for an existing file or folder.
  bool Exists() const;

  std::wstring GetDrive() const;
  std::wstring GetDirectory() const;
  std::wstring GetTitle() const;
  std::wstring GetExtension() const;
  std::wstring GetFileName() const;      // title + extension
  std::wstring GetDirectoryPart() const; // drive + directory: C:\a\b\ for C:\a\b\c.txt
  NPath GetFolder() const;               // the directory part without its trailing separator: C:\a\b
  // The folder holding the last component, C:\a\b\ for C:\a\b\c.txt. A folder path's trailing
  // separator is dropped first, so C:\a\b\ and C:\a\b both give C:\a\ . A root gives itself.
  NPath GetParentFolder() const;
  wchar_t GetDriveLetter() const; // 0 when there is no drive
  // Pointers into the text, valid until the path changes.
  const wchar_t* FileNamePointer() const;
  const wchar_t* ExtensionPointer() const;
  // The system's short or full form of the path; empty when the call fails or the result is
  // longer than MaxPath.
  std::wstring GetShortPath() const;
  std::wstring GetFullPath() const;

  void SetDrive(const wchar_t* drive); // only the first character counts: "D" and "D:" give D:
  void SetDriveLetter(wchar_t letter); // 0 removes the drive
  void SetDirectory(const wchar_t* directory);
  void SetTitle(const wchar_t* title);
  void SetExtension(const wchar_t* extension); // "txt" and ".txt" give .txt; "" removes it
  // Drive and directory from another path; title and extension kept.
  void SetFolderFrom(const wchar_t* otherPath);
  // Title and extension from another path; drive and directory kept. "" removes the file part.
  void SetFileNameFrom(const wchar_t* otherPath);

  // Makes the whole path a folder path ending in a backslash: C:\Docs\Sub gives C:\Docs\Sub\ .
  void AddTrailingSeparator();
  // For a folder path (no title, no extension) removes the final separator: C:\a\b\ gives C:\a\b.
  // Roots keep it: \, C:\ and a UNC share root \\server\share\ (or less of it, such as \\server\)
  // stay as they are. A path with a file part is unchanged.
  void RemoveTrailingSeparator();
  // Goes to the parent folder: C:\a\b and C:\a\b\ become C:\a\ . Returns whether the path changed
  // (false for the empty path and for roots, which stay as they are).
  bool MoveUp();
  // Replace the path by its short or full form; the empty path when the call fails.
  void MakeShort();
  void MakeFull();

private:
  // Takes the folder part (drive and directory) or the file part (title and extension) of
  // another path.
  void TakePartFrom(const wchar_t* otherPath, bool folderPart);

  std::wstring text;
};

} // namespace Native
} // namespace Tavrin
