#include "Fixtures.h"

#include <stdexcept>

using Tavrin::Native::NFileHandle;
using Tavrin::Native::NFindHandle;
using Tavrin::Native::NRegistryKeyHandle;

namespace {
const wchar_t* const Types[] = {L".doc", L".txt", L".pdf", L".xls", L".jpg"};
const wchar_t* const UninstallPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  NFindHandle find(FindFirstFileW((folder + L"*").c_str(), &data));
  if (!find)
    return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..")
      continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      RemoveTree(folder + name + L"\\");
    else
      DeleteFileW((folder + name).c_str());
  } while (FindNextFileW(find.Get(), &data));
  find.Reset(); // the search holds the folder open
  RemoveDirectoryW(folder.c_str());
}

NRegistryKeyHandle CreateKey(HKEY parent, const std::wstring& path) {
  NRegistryKeyHandle key;
  if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr) != 0)
    throw std::runtime_error("cannot create a registry key");
  return key;
}

void SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void AddEntries(HKEY root, const wchar_t* hive, int entries) {
  for (int i = 0; i < entries; ++i) {
    const NRegistryKeyHandle owner = CreateKey(root, std::wstring(UninstallPath) + hive + std::to_wstring(i));
    const HKEY entry = owner.Get();
    SetText(entry, L"DisplayName", L"  Application " + std::to_wstring(i % (entries / 2 + 1)) + L" ");
    SetText(entry, L"Publisher", L"Publisher " + std::to_wstring(i % 7));
    SetText(entry, L"DisplayVersion", L"1." + std::to_wstring(i % 3));
    if (i % 10 == 0) {
      DWORD one = 1;
      RegSetValueExW(entry, L"SystemComponent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    }
  }
}
} // namespace

DocumentTree::DocumentTree(int depth, int fanout, int files) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  root = std::wstring(temp) + L"TavrinBench-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  RemoveTree(root);
  if (!CreateDirectoryW(root.c_str(), nullptr))
    throw std::runtime_error("cannot create the document tree");
  Fill(root, depth, fanout, files);
}

DocumentTree::~DocumentTree() { RemoveTree(root); }

void DocumentTree::Fill(const std::wstring& folder, int depth, int fanout, int files) {
  for (int i = 0; i < files; ++i) {
    const std::wstring name = folder + L"document" + std::to_wstring(i) + Types[i % 5];
    if (NFileHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)))
      ++fileCount;
  }
  if (depth == 0)
    return;
  for (int i = 0; i < fanout; ++i) {
    const std::wstring sub = folder + L"folder" + std::to_wstring(i) + L"\\";
    CreateDirectoryW(sub.c_str(), nullptr);
    Fill(sub, depth - 1, fanout, files);
  }
}

UninstallRegistry::UninstallRegistry(int entries) {
  scratch = L"Software\\TavrinBench\\" + std::to_wstring(GetCurrentProcessId());
  machine = CreateKey(HKEY_CURRENT_USER, scratch + L"\\Machine");
  user = CreateKey(HKEY_CURRENT_USER, scratch + L"\\User");
  AddEntries(machine.Get(), L"M", entries);
  AddEntries(user.Get(), L"U", entries);
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.Get());
  RegOverridePredefKey(HKEY_CURRENT_USER, user.Get());
}

UninstallRegistry::~UninstallRegistry() {
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  machine.Reset();
  user.Reset();
  RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());
}
