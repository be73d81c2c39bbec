#pragma once
// The same inventories gathered with the bare platform calls: the baseline the collectors are
// measured against.

#include <map>
#include <string>
#include <windows.h>

using DocumentCounts = std::map<std::wstring, int>;

// Documents by extension under a folder (with a trailing backslash), depth first, listed with
// FindFirstFileW.
void RawWalk(const std::wstring& folder, DocumentCounts& counts);
// The same listed with FindFirstFileExW, basic information and large fetch.
void RawWalkEx(const std::wstring& folder, DocumentCounts& counts);

// The uninstall entries of one hive with a display name (name, publisher and version read),
// without system components and updates.
int RawApplications(HKEY root);
// The same with install date, location and size read too, from the machine's views (both under
// WOW64), the current user's hive and every other user hive under HKEY_USERS.
int RawFullerApplications();

// The targets of the shortcuts in a folder (with a trailing backslash) by extension, through a new
// shell link object for every shortcut. COM must be initialised on the thread.
void RawShortcuts(const std::wstring& folder, DocumentCounts& counts);

// The parts of a machine's description: processor records, system and memory information, the
// version, the batteries and the languages. Returns the number of processor records.
int RawMachine();
