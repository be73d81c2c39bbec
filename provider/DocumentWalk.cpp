#include "provider/DocumentWalk.h"

#include "framework/CFileFind.h"
#include "native/system/NPath.h"

#include <cwchar>

using Tavrin::Native::NPath;

namespace {

// Whether a level's search pattern (its folder text and "*") fits the platform's path length.
// Beyond it a search finds nothing: such a folder is never searched, and never replaced by
// another (an empty text would search the current directory). Subfolders are held as NPaths,
// whose directory part takes at most 255 characters; one beyond that is empty here.
bool IsSearchable(const CString& folder) {
  return !folder.IsEmpty() && static_cast<size_t>(folder.GetLength()) + 1 <= NPath::MaxPath;
}

} // namespace

// The search of each level is closed by its finder as the level ends, also when the poll cancels.
void DocumentWalk::Walk(const CString& folder) {
  if (!IsSearchable(folder))
    return;
  const FolderOnWalk level(trail, folder);
  CFileFind finder;
  bool working = finder.FindFile(folder + L"*");
  while (working) {
    poll();
    working = finder.FindNextFile();
    if (finder.IsDots())
      continue;
    if (finder.IsDirectory()) {
      if (IsFolderLink(finder.GetReparseTag()))
        continue;
      NPath sub(finder.GetFilePath());
      sub.AddTrailingSeparator();
      const CString subFolder(sub);
      if (!IsSearchable(subFolder))
        continue; // a path that cannot be held or searched is not entered
      if (finder.IsReparsePoint() && trail.IsOnWalk(subFolder))
        continue;
      Walk(subFolder);
      continue;
    }
    // The extension from the found name itself: no path is built for a file.
    const CString name = finder.GetFileName();
    const wchar_t* dot = std::wcsrchr(name, L'.');
    if (dot && dot != name.GetString())
      counter.Count(dot);
  }
}
