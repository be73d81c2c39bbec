#pragma once
// The same inventories gathered with the bare platform calls: the baseline the collectors are
// measured against.

#include <map>
#include <string>
#include <windows.h>

// Documents by extension under a folder (with a trailing backslash), depth first.
void RawWalk(const std::wstring& folder, std::map<std::wstring, int>& counts);

// The uninstall entries of one hive with a display name (name, publisher and version read),
// without system components.
int RawApplications(HKEY root);

// The parts of a machine's description: processor records, system and memory information, the
// version, the batteries and the languages. Returns the number of processor records.
int RawMachine();
