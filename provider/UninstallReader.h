#pragma once
// The installed applications of one uninstall key: its entries, read in the registry's order, each
// added to the collection unless it is a system component or an update, has no display name, or
// the collection holds an application of the same name, publisher and version already.

#include "provider/CancelPoll.h"

#include "framework/CString.h"
#include "model/ApplicationInfo.h"

struct HKEY__;

class UninstallReader {
public:
  // The key path (ending in a backslash) under each root that is read.
  UninstallReader(const CString& keyPath, CancelPoll poll) : keyPath(keyPath), poll(poll) {}

  // The uninstall key of one root through one registry view (0: the process's own view). A root
  // without the key adds nothing. The poll runs once per entry, before the entry is read.
  void Read(HKEY__* root, unsigned long view, ApplicationInfoCollection& applications) const;

private:
  const CString& keyPath;
  CancelPoll poll;
};
