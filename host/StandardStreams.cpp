/*
 * Sends UTF-8 text to a standard handle. A console gets the text converted to wide characters
 * through WriteConsoleW. A file or pipe gets the bytes through WriteFile. Empty text or a missing
 * handle writes nothing, and write errors are not passed to the caller.
 */
#include "host/StandardStreams.h"

#include "host/Utf8.h"

#include <windows.h>

#include <algorithm>

namespace {

void Write(DWORD which, const std::string& text) {
  HANDLE stream = GetStdHandle(which);
  if (text.empty() || stream == nullptr || stream == INVALID_HANDLE_VALUE)
    return;
  DWORD mode = 0;
  if (GetConsoleMode(stream, &mode)) {
    const std::wstring wide = FromUtf8(text);
    DWORD written = 0;
    WriteConsoleW(stream, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const char* next = text.data();
  size_t left = text.size();
  while (left > 0) {
    // Writes go in pieces of at most 1 MiB, and a short write resumes right after the bytes
    // already taken.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(stream, next, chunk, &written, nullptr) || written == 0)
      return; // a closed pipe: nobody reads any more
    next += written;
    left -= written;
  }
}

} // namespace

void WriteStandardOutput(const std::string& text) { Write(STD_OUTPUT_HANDLE, text); }

void WriteStandardError(const std::string& text) { Write(STD_ERROR_HANDLE, text); }
