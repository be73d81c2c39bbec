/*
 * Builds the benchmark's fixtures on disk and in the registry, and removes them again.
 * DocumentTree and ShortcutFolder each get a per-process folder under the temp path from
 * ScratchFolder, which first clears any leftover tree with RemoveTree; their destructors call
 * RemoveTree again. UninstallRegistry fills volatile uninstall keys through AddEntries in two
 * scratch branches under HKEY_CURRENT_USER and in the hive at the SID given to
 * TestSupport::UserHive. It then redirects HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER to those
 * branches, and its destructor lifts the redirection before deleting the branch. Shortcuts are
 * written through COM, which must be initialised on the thread.
 */
#include "Fixtures.h"

#include "native/core/NComPtr.h"
#include "native/core/NUniqueHandle.h"
#include "tests/support/UserHive.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <stdexcept>
#include <vector>

using Tavrin::Native::NComPtr;
using Tavrin::Native::NFileHandle;
using Tavrin::Native::NFindHandle;
using Tavrin::Native::NRegistryKeyHandle;

namespace {
// Indexed by i % 5, so document i and shortcut i take their extension from the same cycle of five.
const wchar_t* const Types[] = {L".doc", L".txt", L".pdf", L".xls", L".jpg"};
const wchar_t* const UninstallPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Deletes a folder, which must end with a backslash, depth first: files are deleted, subfolders
// recursed into, then the folder itself is removed. Failures are ignored, and a folder that does
// not exist returns at once.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  NFindHandle find(FindFirstFileW((folder + L"*").c_str(), &data));
  if (!find)
    return;
  do {
    const std::wstring name = data.cFileName;
    // Skipping the self and parent entries keeps the recursion from looping on the same folder.
    if (name == L"." || name == L"..")
      continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      RemoveTree(folder + name + L"\\");
    else
      DeleteFileW((folder + name).c_str());
  } while (FindNextFileW(find.Get(), &data));
  // Closes the search before the folder is removed, rather than when find leaves scope.
  find.Reset();
  RemoveDirectoryW(folder.c_str());
}

// A fresh folder under %TEMP% named after the kind of fixture and this process.
std::wstring ScratchFolder(const wchar_t* kind) {
  wchar_t temp[MAX_PATH];
  // GetTempPathW returns a path ending in a backslash, so the name is appended directly.
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder =
      std::wstring(temp) + L"TavrinBench-" + kind + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  // Clears anything left by an earlier process with the same id, so that CreateDirectoryW does not
  // fail on an existing folder.
  RemoveTree(folder);
  if (!CreateDirectoryW(folder.c_str(), nullptr))
    throw std::runtime_error("cannot create a fixture folder");
  return folder;
}

// Volatile keys live in memory only: the fixture never reaches the prefix's registry files.
HKEY CreateKey(HKEY parent, const std::wstring& path) {
  HKEY key = nullptr;
  // An existing key is opened rather than failing. The caller owns the returned key; every caller
  // here wraps it in a handle object.
  if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create a registry key");
  return key;
}

void SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  // The size counts the terminating null: "abc" gives (3 + 1) * 2 = 8 bytes. The result is not
  // checked.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Entry keys are named by the prefix plus the index ("M0", "U3"), so entries written from
// different roots never share a key name.
void AddEntries(HKEY root, const wchar_t* hive, int entries) {
  const NRegistryKeyHandle uninstall(CreateKey(root, UninstallPath));
  for (int i = 0; i < entries; ++i) {
    const NRegistryKeyHandle owner(CreateKey(uninstall.Get(), hive + std::to_wstring(i)));
    const HKEY entry = owner.Get();
    // Names repeat with period entries / 2 + 1. With 10 entries the period is 6, so entries 0 and
    // 6 both get "Application 0", padded with spaces on both sides.
    SetText(entry, L"DisplayName", L"  Application " + std::to_wstring(i % (entries / 2 + 1)) + L" ");
    SetText(entry, L"Publisher", L"Publisher " + std::to_wstring(i % 7));
    SetText(entry, L"DisplayVersion", L"1." + std::to_wstring(i % 3));
    const std::wstring day = std::to_wstring(10 + i % 19);
    // Entries with i % 5 == 4 get the fixed text; the others get the prefix followed by a day from
    // 10 to 28.
    SetText(entry, L"InstallDate", i % 5 == 4 ? L"20231301" : L"202305" + day);
    SetText(entry, L"InstallLocation", L"C:\\Program Files\\Application " + std::to_wstring(i) + L"\\");
    const DWORD kilobytes = 1000 + static_cast<DWORD>(i);
    RegSetValueExW(entry, L"EstimatedSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kilobytes), 4);
    // Entries 0, 10, 20 and so on get SystemComponent set to DWORD 1, the exact test
    // ReadUninstallKey uses to drop an entry.
    if (i % 10 == 0) {
      DWORD one = 1;
      RegSetValueExW(entry, L"SystemComponent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    }
  }
}

// Writes a shortcut through the link object's stream form, which (unlike saving it as a file)
// does not make Wine start its menu builder for every shortcut.
void WriteShortcut(const std::wstring& linkPath, const std::wstring& target) {
  NComPtr<IShellLinkW> link;
  NComPtr<IPersistStream> persist;
  NComPtr<IStream> stream;
  // Each step runs only when the previous one succeeded, so the first failing HRESULT is the one
  // that reaches the throw.
  HRESULT result =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid());
  if (SUCCEEDED(result))
    result = link->SetPath(target.c_str());
  if (SUCCEEDED(result))
    result = link->QueryInterface(IID_IPersistStream, persist.PutVoid());
  if (SUCCEEDED(result))
    result = SHCreateStreamOnFileW(linkPath.c_str(), STGM_CREATE | STGM_WRITE, stream.Put());
  if (SUCCEEDED(result))
    result = persist->Save(stream.Get(), TRUE);
  if (FAILED(result))
    throw std::runtime_error("cannot write a shortcut");
}
} // namespace

DocumentTree::DocumentTree(int files, int folders) : root(ScratchFolder(L"documents")) {
  // Folder 0 is the root; folder k > 0 sits in folder (k - 1) / 10.
  std::vector<std::wstring> paths{root};
  // With folders = 25, folders 1 to 10 sit in the root, 11 to 20 in folder1 and 21 to 24 in
  // folder2. With folders of 1 or less, only the root exists.
  for (int k = 1; k < folders; ++k) {
    const std::wstring path = paths[(k - 1) / 10] + L"folder" + std::to_wstring(k) + L"\\";
    if (!CreateDirectoryW(path.c_str(), nullptr))
      throw std::runtime_error("cannot create a document folder");
    paths.push_back(path);
  }
  // The count includes the root.
  folderCount = static_cast<int>(paths.size());
  for (int i = 0; i < files; ++i) {
    // Files go round robin: with 3 folders, file 4 lands in paths[1] with extension ".xls".
    const std::wstring name = paths[i % paths.size()] + L"document" + std::to_wstring(i) + Types[i % 5];
    // CREATE_NEW fails on an existing name. Each file stays empty and is closed when the handle
    // leaves scope.
    const NFileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    if (!file)
      throw std::runtime_error("cannot create a document");
    ++fileCount;
  }
}

DocumentTree::~DocumentTree() { RemoveTree(root); }

// The shares always add up to entries. With 10: the other user gets 5 - 2 = 3, the machine 10 - 5
// = 5 and the user 2.
UninstallRegistry::UninstallRegistry(int entries) {
  scratch = L"Software\\TavrinBench\\" + std::to_wstring(GetCurrentProcessId());
  otherUser = L"S-1-5-21-2000000000-2000000000-2000000000-" + std::to_wstring(GetCurrentProcessId());
  otherHive = std::make_unique<TestSupport::UserHive>(otherUser);
  {
    const NRegistryKeyHandle otherRoot(CreateKey(HKEY_USERS, otherUser));
    AddEntries(otherRoot.Get(), L"O", entries / 2 - entries / 4);
  }
  // These keys are created, and AddEntries writes into them, through the real HKEY_CURRENT_USER.
  // The overrides must therefore come last.
  machine.Reset(CreateKey(HKEY_CURRENT_USER, scratch + L"\\Machine"));
  user.Reset(CreateKey(HKEY_CURRENT_USER, scratch + L"\\User"));
  AddEntries(machine.Get(), L"M", entries - entries / 2);
  AddEntries(user.Get(), L"U", entries / 4);
  // From here on, this process's opens of HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER resolve to the
  // Machine and User scratch keys.
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.Get());
  RegOverridePredefKey(HKEY_CURRENT_USER, user.Get());
}

UninstallRegistry::~UninstallRegistry() {
  // Lifting the overrides first makes HKEY_CURRENT_USER below the real hive again, which is where
  // the scratch branch lives.
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  // Closed before the scratch branch is removed.
  machine.Reset();
  user.Reset();
  RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());
}

ShortcutFolder::ShortcutFolder(int count) : root(ScratchFolder(L"recent")) {
  // A few dozen distinct shortcuts, copied over and over: every copy is loaded and resolved like
  // an original, and copying is much cheaper than writing.
  const int distinct = count < 40 ? count : 40;
  std::vector<std::wstring> written;
  for (int i = 0; i < distinct; ++i) {
    std::wstring target = L"C:\\Bench\\folder" + std::to_wstring(i) + L"\\document" + std::to_wstring(i);
    // i = 7 and 27 point at a folder, and i = 13 and 33 get no extension. Any other i appends
    // Types[i % 5], so i = 2 gives ...\folder2\document2.pdf.
    if (i % 20 == 7)
      target = L"C:\\windows"; // a folder: counts nothing
    else if (i % 20 != 13)     // 13: no extension, counts nothing
      target += Types[i % 5];
    written.push_back(root + L"shortcut" + std::to_wstring(i) + L".lnk");
    WriteShortcut(written.back(), target);
  }
  for (int i = distinct; i < count; ++i) {
    const std::wstring copy = root + L"shortcut" + std::to_wstring(i) + L".lnk";
    // Shortcut 45 is a copy of shortcut5. TRUE makes the copy fail rather than overwrite an
    // existing file.
    if (!CopyFileW(written[i % distinct].c_str(), copy.c_str(), TRUE))
      throw std::runtime_error("cannot copy a shortcut");
  }
}

ShortcutFolder::~ShortcutFolder() { RemoveTree(root); }
