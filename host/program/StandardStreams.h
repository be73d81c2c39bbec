#pragma once
// Writes UTF-8 text to standard output or standard error: as wide text to a console, so that
// every character shows, and as the bytes themselves to a file or pipe.

#include <string>

// ERROR_SUCCESS (0) when every byte was written, else the Windows error that stopped the write
// (ERROR_INVALID_HANDLE when there is no standard output to write to). Empty text is written
// without a call.
unsigned long WriteStandardOutput(const std::string& text);
void WriteStandardError(const std::string& text);

// Whether a write failed because the reading end of a pipe was closed: nobody reads any more,
// which is no error to tell about.
bool IsClosedPipe(unsigned long error);
