#include "framework/CFileFind.h"

#include <windows.h>

#include <algorithm>

// The entry the caller looks at, and the one found ahead of it.
struct CFileFind::Entries {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW current{};
  WIN32_FIND_DATAW next{};
  bool hasCurrent = false;
};

CFileFind::CFileFind() : entries(new Entries) {}

CFileFind::~CFileFind() { Close(); }

bool CFileFind::FindFile(const wchar_t* pattern) {
  Close();
  if (!pattern)
    pattern = L"*.*";
  entries->search = FindFirstFileW(pattern, &entries->next);
  if (entries->search == INVALID_HANDLE_VALUE)
    return false;
  CString text(pattern);
  const int slash = std::max(text.ReverseFind(L'\\'), text.ReverseFind(L'/'));
  root = slash >= 0 ? text.Left(slash + 1) : CString();
  return true;
}

bool CFileFind::FindNextFile() {
  if (entries->search == INVALID_HANDLE_VALUE)
    return false;
  entries->current = entries->next;
  entries->hasCurrent = true;
  return ::FindNextFileW(entries->search, &entries->next) != FALSE;
}

void CFileFind::Close() {
  if (entries->search != INVALID_HANDLE_VALUE)
    FindClose(entries->search);
  entries->search = INVALID_HANDLE_VALUE;
  entries->hasCurrent = false;
  root.Empty();
}

CString CFileFind::GetFileName() const {
  return entries->hasCurrent ? CString(entries->current.cFileName) : CString();
}

CString CFileFind::GetFilePath() const { return entries->hasCurrent ? root + GetFileName() : CString(); }

unsigned long CFileFind::GetAttributes() const {
  return entries->hasCurrent ? entries->current.dwFileAttributes : 0;
}

bool CFileFind::IsDots() const {
  if (!entries->hasCurrent || !IsDirectory())
    return false;
  const wchar_t* name = entries->current.cFileName;
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool CFileFind::IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }

bool CFileFind::IsReparsePoint() const { return MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT); }

unsigned long CFileFind::GetReparseTag() const { return IsReparsePoint() ? entries->current.dwReserved0 : 0; }
