#include "provider/CancelPoll.h"
#include "provider/DataProvider.h"
#include "provider/DocumentCounting.h"
#include "provider/LinkResolver.h"

#include "framework/CFileFind.h"
#include "model/QevConfiguration.h"
#include "native/system/NPath.h"

#include <windows.h>

#include <shlwapi.h>

using Tavrin::Native::NPath;

// Counts the targets of the shortcuts in the recent-documents folder by extension. Shortcuts to
// folders, and targets without an extension, count nothing; targets that no longer exist count.
// The poll runs once per shortcut, before it is read; the search is closed by its finder as the
// collection ends, also when the poll cancels.
void DataProvider::CollectRecentDocumentsInfo(DocumentTypeInfoCollection& documents) {
  const NPath folder(QevConfiguration::GetMyRecentDocumentsPath());
  if (!folder.Exists())
    return;
  const CancelPoll poll(cancelCallback);
  DocumentCounter counter(documents);
  LinkResolver resolver;
  CFileFind finder;
  bool working = finder.FindFile(CString(folder) + L"*.lnk");
  while (working) {
    poll();
    working = finder.FindNextFile();
    const CString target = resolver.Target(finder.GetFilePath());
    if (PathIsDirectoryW(target))
      continue;
    const int dot = target.ReverseFind(L'.');
    if (dot < 0 || target.ReverseFind(L'\\') > dot)
      continue;
    counter.Count(target.GetString() + dot);
  }
}

CString DataProvider::GetLinkTargetPath(const wchar_t* linkPath) { return LinkResolver().Target(linkPath); }
