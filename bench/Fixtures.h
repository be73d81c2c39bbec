#pragma once
// Generated fixtures for the benchmark: a folder tree of documents, a registry of uninstall
// entries and a folder of shortcuts, each removed again when its object goes.

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <string>

// A tree under %TEMP% of about `folders` folders (ten subfolders to a folder, breadth first),
// holding `files` documents of a few types spread evenly over them.
class DocumentTree {
public:
  DocumentTree(int files, int folders);
  ~DocumentTree();
  DocumentTree(const DocumentTree&) = delete;
  DocumentTree& operator=(const DocumentTree&) = delete;

  // With a trailing backslash.
  const std::wstring& Root() const { return root; }
  int Files() const { return fileCount; }
  int Folders() const { return folderCount; }

private:
  std::wstring root;
  int fileCount = 0;
  int folderCount = 0;
};

// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER redirected to a volatile scratch key holding `entries`
// uninstall entries, half in each hive. Every tenth entry is a system component, and display
// names repeat, so that the collector has duplicates to drop.
class UninstallRegistry {
public:
  explicit UninstallRegistry(int entries);
  ~UninstallRegistry();
  UninstallRegistry(const UninstallRegistry&) = delete;
  UninstallRegistry& operator=(const UninstallRegistry&) = delete;

private:
  std::wstring scratch;
  Tavrin::Native::NRegistryKeyHandle machine;
  Tavrin::Native::NRegistryKeyHandle user;
};

// A folder under %TEMP% holding `count` shortcuts to documents of a few types (and some to a
// folder and to names without an extension). COM must be initialised on the thread.
class ShortcutFolder {
public:
  explicit ShortcutFolder(int count);
  ~ShortcutFolder();
  ShortcutFolder(const ShortcutFolder&) = delete;
  ShortcutFolder& operator=(const ShortcutFolder&) = delete;

  // With a trailing backslash.
  const std::wstring& Root() const { return root; }

private:
  std::wstring root;
};
