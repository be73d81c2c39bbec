#include "framework/CFileFind.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace {

// Whether the system lists folders with basic information (no short names) and large fetches,
// which Windows 7 and later do; older systems refuse the request with ERROR_INVALID_PARAMETER and
// are asked the plain way from then on.
std::atomic<bool> basicListing{true};

HANDLE FindFirst(const wchar_t* pattern, WIN32_FIND_DATAW* data) {
  if (basicListing.load(std::memory_order_relaxed)) {
    HANDLE search = FindFirstFileExW(pattern, FindExInfoBasic, data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE || GetLastError() != ERROR_INVALID_PARAMETER)
      return search;
    basicListing.store(false, std::memory_order_relaxed);
  }
  return FindFirstFileW(pattern, data);
}

} // namespace

// The entry the caller looks at and the one found ahead of it, in turns: FindNextFile swaps the
// two instead of copying a record.
struct CFileFind::Entries {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found[2]{};
  int current = 0;
  bool hasCurrent = false;
  const WIN32_FIND_DATAW& Current() const { return found[current]; }
  WIN32_FIND_DATAW& Next() { return found[1 - current]; }
};

CFileFind::CFileFind() : entries(new Entries) {}

CFileFind::~CFileFind() { Close(); }

bool CFileFind::FindFile(const wchar_t* pattern) {
  Close();
  if (!pattern)
    pattern = L"*.*";
  entries->current = 1;
  entries->search = FindFirst(pattern, &entries->Next());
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
  entries->current = 1 - entries->current;
  entries->hasCurrent = true;
  return ::FindNextFileW(entries->search, &entries->Next()) != FALSE;
}

void CFileFind::Close() {
  if (entries->search != INVALID_HANDLE_VALUE)
    FindClose(entries->search);
  entries->search = INVALID_HANDLE_VALUE;
  entries->hasCurrent = false;
  root.Empty();
}

CString CFileFind::GetFileName() const {
  return entries->hasCurrent ? CString(entries->Current().cFileName) : CString();
}

CString CFileFind::GetFilePath() const { return entries->hasCurrent ? root + GetFileName() : CString(); }

unsigned long CFileFind::GetAttributes() const {
  return entries->hasCurrent ? entries->Current().dwFileAttributes : 0;
}

bool CFileFind::IsDots() const {
  if (!entries->hasCurrent || !IsDirectory())
    return false;
  const wchar_t* name = entries->Current().cFileName;
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool CFileFind::IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }

bool CFileFind::IsReparsePoint() const { return MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT); }

unsigned long CFileFind::GetReparseTag() const {
  return IsReparsePoint() ? entries->Current().dwReserved0 : 0;
}
