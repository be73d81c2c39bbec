#pragma once
// Writes UTF-8 text to standard output or standard error: as wide text to a console, so that
// every character shows, and as the bytes themselves to a file or pipe.

#include <string>

void WriteStandardOutput(const std::string& text);
void WriteStandardError(const std::string& text);
