#pragma once
// The folder named on the command line, as an absolute Windows path. Under Wine a Unix path
// ("/home/me/Documents") names the same folder through its drive letter.

#include <string>

// Empty when the argument names no existing folder.
std::wstring ResolveFolder(const std::string& argument);
