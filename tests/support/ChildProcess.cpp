#include "tests/support/ChildProcess.h"

#include "native/core/NUniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

using UniqueHandle = Tavrin::Native::NKernelHandle;

namespace TestSupport {

namespace {

// Room in each pipe, so that a child writing a burst seldom waits for the next read.
constexpr DWORD PipeBufferBytes = 64 * 1024;
// How long the loop waits for the child when neither pipe had anything to read.
constexpr DWORD IdleWaitMs = 5;

// A pipe whose write end a child inherits; false when it cannot be made.
bool MakePipe(UniqueHandle& reader, UniqueHandle& writer) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, PipeBufferBytes))
    return false;
  reader.Reset(readEnd);
  writer.Reset(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0); // only the child's end is inherited
  return true;
}

// Appends what the pipe holds now, without waiting for more; true when anything was read.
// A pipe whose writers are all gone (broken) reads as empty.
bool ReadAvailable(HANDLE pipe, std::string& into) {
  if (pipe == nullptr)
    return false;
  bool any = false;
  char chunk[4096];
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0)
      return any;
    DWORD count = 0;
    if (!ReadFile(pipe, chunk, available < sizeof chunk ? available : sizeof chunk, &count, nullptr) ||
        count == 0)
      return any;
    into.append(chunk, count);
    any = true;
  }
}

std::string Utf8(const std::wstring& text) {
  if (text.empty())
    return std::string();
  const int size = static_cast<int>(text.size());
  std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &bytes[0], static_cast<int>(bytes.size()), nullptr,
                      nullptr);
  return bytes;
}

} // namespace

std::wstring ProgramRun::Text() const {
  if (output.empty())
    return std::wstring();
  const int size = static_cast<int>(output.size());
  std::wstring text(MultiByteToWideChar(CP_UTF8, 0, output.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, output.data(), size, &text[0], static_cast<int>(text.size()));
  return text;
}

std::wstring ProgramBeside(const wchar_t* fileName) {
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + fileName;
}

std::wstring QuoteArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
    return argument;
  // Backslashes are doubled only before a quote (an escaped one or the closing one).
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t ch : argument) {
    if (ch == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(ch == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += ch;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

ProgramRun RunProgram(const std::wstring& path, const std::vector<std::wstring>& arguments,
                      const RunOptions& options) {
  ProgramRun run;
  UniqueHandle outputReader, outputWriter, errorReader, errorWriter;
  if (!MakePipe(outputReader, outputWriter) || (options.captureErrors && !MakePipe(errorReader, errorWriter)))
    return run;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outputWriter.Get();
  startup.hStdError = options.captureErrors ? errorWriter.Get() : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + path + L"\"";
  for (const std::wstring& argument : arguments)
    commandLine += L" " + QuoteArgument(argument);
  run.started = CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process) != FALSE;
  outputWriter.Reset();
  errorWriter.Reset();
  if (!run.started)
    return run;
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);

  // The pipes are read while the child runs (a child filling one never waits) and drained once it
  // has ended: every byte it wrote is in them then. The end of a pipe is not awaited, because
  // another process may hold a copy of its write end for as long as it likes: under Wine the
  // desktop process that a child starts on its first window call keeps the child's standard error
  // until the desktop closes, which is not before this program ends.
  const ULONGLONG deadline = GetTickCount64() + options.timeLimitMs;
  for (;;) {
    const bool read =
        ReadAvailable(outputReader.Get(), run.output) | ReadAvailable(errorReader.Get(), run.errors);
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
        break;
      run.timedOut = true;
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
      ADD_FAILURE() << "the program did not end within " << options.timeLimitMs
                    << " ms and was ended: " << Utf8(commandLine);
      break;
    }
    const ULONGLONG left = deadline - now;
    const DWORD wait = read ? 0 : static_cast<DWORD>(left < IdleWaitMs ? left : IdleWaitMs);
    if (WaitForSingleObject(process.hProcess, wait) == WAIT_OBJECT_0)
      break;
  }
  ReadAvailable(outputReader.Get(), run.output);
  ReadAvailable(errorReader.Get(), run.errors);

  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  run.exitCode = exitCode;
  return run;
}

} // namespace TestSupport
