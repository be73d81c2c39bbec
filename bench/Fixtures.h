#pragma once
// Generated fixtures for the benchmark: a folder tree of documents, a registry of uninstall
// entries and a folder of shortcuts, each removed again when its object goes.

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <memory>
#include <string>

namespace TestSupport {
class UserHive;
}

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

// `entries` uninstall entries: half in HKEY_LOCAL_MACHINE and a quarter in HKEY_CURRENT_USER, both
// redirected to a volatile scratch key, and a quarter in another user's hive loaded under
// HKEY_USERS. Every tenth entry is a system component, and display names repeat, so that the
// collectors have duplicates to drop. Every entry has an install date (every fifth one a day that
// does not exist), a location and a size.
class UninstallRegistry {
public:
  explicit UninstallRegistry(int entries);
  ~UninstallRegistry();
  UninstallRegistry(const UninstallRegistry&) = delete;
  UninstallRegistry& operator=(const UninstallRegistry&) = delete;

  // The SID under which the other user's hive is loaded.
  const std::wstring& OtherUser() const { return otherUser; }

private:
  std::wstring scratch;
  Tavrin::Native::NRegistryKeyHandle machine;
  Tavrin::Native::NRegistryKeyHandle user;
  std::wstring otherUser;
  std::unique_ptr<TestSupport::UserHive> otherHive;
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
