#pragma once
// A file search over FindFirstFileW/FindNextFileW, in the framework's style: FindFile starts the
// search, and each FindNextFile moves to the next entry and answers whether another one follows,
// so a loop "while (working) { working = finder.FindNextFile(); ... }" visits every entry.

#include "framework/CString.h"

// Like the framework it stands in for, this header brings in the Windows API: names such as
// FindNextFile and GetCurrentTime are macros there, and must be renamed alike everywhere.
#include <windows.h>

#include <memory>

class CFileFind {
public:
  CFileFind();
  ~CFileFind();
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // Starts a search for a pattern ("C:\\Docs\\*"); answers whether anything matched. The root,
  // the pattern's text up to its last separator, prefixes every found path.
  bool FindFile(const wchar_t* pattern = L"*.*");
  bool FindNextFile();
  void Close();

  CString GetFileName() const;
  CString GetFilePath() const;
  CString GetRoot() const { return root; }
  unsigned long GetAttributes() const;

  bool IsDots() const;
  bool IsDirectory() const;
  bool IsReparsePoint() const;
  // The reparse tag of an entry that is a reparse point (junction, symbolic link, cloud
  // placeholder...), 0 otherwise.
  unsigned long GetReparseTag() const;
  bool MatchesMask(unsigned long mask) const { return (GetAttributes() & mask) != 0; }

private:
  struct Entries;
  std::unique_ptr<Entries> entries;
  CString root;
};
