/*
 * Write takes one of two paths. A console gets the text converted to UTF-16 and written with
 * WriteConsoleW in chunks of 16384 characters. A file or pipe gets the bytes themselves with
 * WriteFile in chunks of 1 MiB. Both loops move on by what was actually written and stop at the
 * first error.
 */
#include "host/program/StandardStreams.h"

#include "native/text/Utf8.h"

#include <windows.h>

#include <algorithm>

namespace {

DWORD Write(DWORD which, const std::string& text) {
  if (text.empty())
    return ERROR_SUCCESS;
  HANDLE stream = GetStdHandle(which);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE)
    return ERROR_INVALID_HANDLE;
  DWORD mode = 0;
  if (GetConsoleMode(stream, &mode)) {
    const std::wstring wide = FromUtf8(text);
    const wchar_t* next = wide.data();
    size_t left = wide.size();
    while (left > 0) {
      // If a chunk would end on a high surrogate it is cut one shorter, so the pair goes out
      // together. For example, with 20000 characters and a high surrogate at index 16383, the
      // first chunk is 16383 long.
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 14));
      if (chunk < left && IS_HIGH_SURROGATE(next[chunk - 1]))
        --chunk; // a pair stays together
      DWORD written = 0;
      if (!WriteConsoleW(stream, next, chunk, &written, nullptr))
        return GetLastError();
      if (written == 0)
        return ERROR_WRITE_FAULT;
      next += written;
      left -= written;
    }
    return ERROR_SUCCESS;
  }
  const char* next = text.data();
  size_t left = text.size();
  while (left > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(stream, next, chunk, &written, nullptr))
      return GetLastError();
    if (written == 0)
      return ERROR_WRITE_FAULT; // a write that makes no progress would never end
    next += written;
    left -= written;
  }
  return ERROR_SUCCESS;
}

} // namespace

unsigned long WriteStandardOutput(const std::string& text) { return Write(STD_OUTPUT_HANDLE, text); }

// The error code of standard error is dropped, so its caller gets no answer.
void WriteStandardError(const std::string& text) { Write(STD_ERROR_HANDLE, text); }

// These are the errors a write into a pipe gives once its reader has closed its end.
bool IsClosedPipe(unsigned long error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}
