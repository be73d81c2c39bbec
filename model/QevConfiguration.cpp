/*
 * Answers the documents and recent-documents folders from a stored override when one is set,
 * otherwise from the shell, and adds a trailing backslash to each.
 */
#include "model/QevConfiguration.h"

#include <windows.h>

#include <shlobj.h>

namespace {

// A function-local static, so the override exists on first use and is shared by the whole process.
CString& DocumentsOverride() {
  static CString folder;
  return folder;
}

CString& RecentOverride() {
  static CString folder;
  return folder;
}

// Adds a backslash only to non-empty text not already ending in a slash; C:\Docs becomes C:\Docs\,
// and empty text stays empty, which is what clears an override.
CString WithTrailingBackslash(CString folder) {
  if (!folder.IsEmpty() && folder.GetAt(folder.GetLength() - 1) != L'\\' &&
      folder.GetAt(folder.GetLength() - 1) != L'/')
    folder += L'\\';
  return folder;
}

CString ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = L"";
  // A shell failure yields an empty path rather than an error, so callers must handle an empty
  // answer.
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
    return CString();
  return WithTrailingBackslash(path);
}

} // namespace

CString QevConfiguration::GetMyDocumentsPath() {
  // The shell is asked again on every call while no override is set.
  return DocumentsOverride().IsEmpty() ? ShellFolder(CSIDL_PERSONAL) : DocumentsOverride();
}

CString QevConfiguration::GetMyRecentDocumentsPath() {
  return RecentOverride().IsEmpty() ? ShellFolder(CSIDL_RECENT) : RecentOverride();
}

void QevConfiguration::SetMyDocumentsPath(const CString& folder) {
  DocumentsOverride() = WithTrailingBackslash(folder);
}

void QevConfiguration::SetMyRecentDocumentsPath(const CString& folder) {
  RecentOverride() = WithTrailingBackslash(folder);
}
