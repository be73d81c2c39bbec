#include "provider/DataProvider.h"
#include "provider/DocumentCounting.h"

#include "framework/CFileFind.h"
#include "model/QevConfiguration.h"
#include "native/core/Contract.h"
#include "native/core/Exception.h"
#include "native/system/NPath.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <vector>

using Tavrin::Native::CheckPrecondition;
using Tavrin::Native::NPath;
using Tavrin::Native::OperationCanceledException;

// Counts the targets of the shortcuts in the recent-documents folder by extension. Shortcuts to
// folders, and targets without an extension, count nothing; targets that no longer exist count.
void DataProvider::CollectRecentDocumentsInfo(DocumentTypeInfoCollection& documents) {
  const NPath folder(QevConfiguration::GetMyRecentDocumentsPath());
  if (!folder.Exists())
    return;
  CFileFind finder;
  bool working = finder.FindFile(CString(folder) + L"*.lnk");
  try {
    while (working) {
      Poll();
      working = finder.FindNextFile();
      const CString target = GetLinkTargetPath(finder.GetFilePath());
      if (PathIsDirectoryW(target))
        continue;
      const int dot = target.ReverseFind(L'.');
      if (dot < 0 || target.ReverseFind(L'\\') > dot)
        continue;
      CountDocument(documents, target.Mid(dot));
    }
  } catch (OperationCanceledException&) {
    finder.Close();
    throw;
  }
  finder.Close();
}

namespace {
// Releases a COM interface when it goes.
template <class Interface> struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer)
      pointer->Release();
  }
};
} // namespace

// Room for the longest path the system has (32767 characters and the terminator): a target longer
// than the classic 260 characters is read whole, so it counts under its own extension and never
// under one taken from a cut text.
constexpr int TargetCapacity = 32768;

// The target path of a shortcut file through the shell's link object, or empty text when any
// step fails (no COM on this thread, a broken file) or the target fills the whole buffer. Never
// throws. No find-data record is asked for: the shell copies the target's name into one without
// a limit.
CString DataProvider::GetLinkTargetPath(const wchar_t* linkPath) {
  Released<IShellLinkW> link;
  Released<IPersistFile> file;
  try {
    HRESULT hResult = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                       reinterpret_cast<void**>(&link.pointer));
    CheckPrecondition(S_OK == hResult, hResult,
                      L"DataProvider::GetLinkTargetPath (CoCreateInstance() failed : S_OK != hResult)");
    hResult = link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer));
    CheckPrecondition(
        S_OK == hResult, hResult,
        L"DataProvider::GetLinkTargetPath (QueryInterface(IID_IPersistFile) failed : S_OK != hResult)");
    hResult = file.pointer->Load(linkPath, STGM_READ);
    CheckPrecondition(S_OK == hResult, hResult,
                      L"DataProvider::GetLinkTargetPath (Load() failed : S_OK != hResult)");
    std::vector<wchar_t> target(TargetCapacity, L'\0');
    hResult = link.pointer->GetPath(target.data(), TargetCapacity, nullptr, SLGP_UNCPRIORITY);
    CheckPrecondition(S_OK == hResult, hResult,
                      L"DataProvider::GetLinkTargetPath (GetPath() failed : S_OK != hResult)");
    target.back() = L'\0';
    const size_t length = wcslen(target.data());
    if (length + 1 >= target.size())
      return CString(); // perhaps cut short: no usable path
    return CString(target.data());
  } catch (...) {
    return CString();
  }
}
