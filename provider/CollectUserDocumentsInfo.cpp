#include "provider/DataProvider.h"
#include "provider/DocumentCounting.h"
#include "provider/FolderIdentity.h"

#include "framework/CFileFind.h"
#include "model/QevConfiguration.h"
#include "native/core/Exception.h"
#include "native/system/NPath.h"

using Tavrin::Native::NPath;
using Tavrin::Native::OperationCanceledException;

// Empties the collection, then counts the documents of the documents folder and every folder
// below it by extension.
void DataProvider::CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents) {
  documents.Clear();
  const NPath root(QevConfiguration::GetMyDocumentsPath());
  if (root.Exists())
    CollectUserDocumentsInfo(documents, CString(root));
}

// Whether a level's search pattern (its folder text and "*") fits the platform's path length.
// Beyond it a search finds nothing: such a folder is never searched, and never replaced by
// another (an empty text would search the current directory).
static bool IsSearchable(const CString& folder) {
  return !folder.IsEmpty() && static_cast<size_t>(folder.GetLength()) + 1 <= NPath::MaxPath;
}

// One folder level (the text ends in a backslash), depth first. Files count when their name has a
// dot after its first character. Junctions and symbolic links to folders are not followed, and a
// folder reached through any other reparse point is not entered when it is already on the path of
// the walk, so a link back into the tree cannot make the walk count the same documents over and
// over.
void DataProvider::CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents, CString folder) {
  if (!IsSearchable(folder))
    return;
  const FolderOnWalk level(folder);
  CFileFind finder;
  bool working = finder.FindFile(folder + L"*");
  try {
    while (working) {
      Poll();
      working = finder.FindNextFile();
      const CString path = finder.GetFilePath();
      if (finder.IsDots())
        continue;
      if (finder.IsDirectory()) {
        if (IsFolderLink(finder.GetReparseTag()))
          continue;
        NPath sub(path);
        sub.AddTrailingSeparator();
        if (!IsSearchable(CString(sub)))
          continue; // a path that cannot be held or searched is not entered
        if (finder.IsReparsePoint() && FolderOnWalk::IsOnWalk(CString(sub)))
          continue;
        CollectUserDocumentsInfo(documents, CString(sub));
        continue;
      }
      const int dot = path.ReverseFind(L'.');
      if (dot <= folder.GetLength())
        continue;
      CountDocument(documents, path.Mid(dot));
    }
  } catch (OperationCanceledException&) {
    finder.Close();
    throw;
  }
  finder.Close();
}
