#pragma once
// Generated fixtures for the benchmark: a folder tree of documents and a registry of uninstall
// entries, each removed again when its object goes.

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <string>

// A tree under %TEMP%: every folder holds `files` documents of a few types and `fanout`
// subfolders, down to `depth` levels.
class DocumentTree {
public:
  DocumentTree(int depth, int fanout, int files);
  ~DocumentTree();
  DocumentTree(const DocumentTree&) = delete;
  DocumentTree& operator=(const DocumentTree&) = delete;

  // With a trailing backslash.
  const std::wstring& Root() const { return root; }
  int Files() const { return fileCount; }

private:
  void Fill(const std::wstring& folder, int depth, int fanout, int files);
  std::wstring root;
  int fileCount = 0;
};

// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER redirected to a scratch key holding `entries`
// uninstall entries in each hive.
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
