#include "tests/support/ChildProcess.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <memory>
#include <thread>

using UniqueHandle = Tavrin::Native::NKernelHandle;

namespace TestSupport {

namespace {

// A pipe whose write end a child inherits; false when it cannot be made.
bool MakePipe(UniqueHandle& reader, UniqueHandle& writer) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
    return false;
  reader.Reset(readEnd);
  writer.Reset(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0); // only the child's end is inherited
  return true;
}

// Reads what the child writes until it has ended and the pipe holds nothing more. The end of the
// pipe itself is not waited for: a process the child started may hold the write end for longer
// (Wine starts its desktop process from the first program that needs one, and that process
// inherits the program's standard handles and lives on).
void ReadUntilEnded(HANDLE pipe, HANDLE process, std::string& into) {
  char chunk[4096];
  for (;;) {
    // Whatever a child that has ended wrote is in the pipe already.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
      return; // every write end is closed
    if (available == 0) {
      if (ended)
        return;
      Sleep(1);
      continue;
    }
    DWORD count = 0;
    if (!ReadFile(pipe, chunk, available < sizeof chunk ? available : sizeof chunk, &count, nullptr) ||
        count == 0)
      return;
    into.append(chunk, count);
  }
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
  outputWriter.Reset(); // the pipes end when the child closes its copies
  errorWriter.Reset();
  if (!run.started)
    return run;
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);

  // Both pipes are read at once, so that a child filling one while the other is read never waits.
  std::thread errorsThread;
  if (options.captureErrors)
    errorsThread = std::thread([&] { ReadUntilEnded(errorReader.Get(), process.hProcess, run.errors); });
  std::thread outputThread([&] { ReadUntilEnded(outputReader.Get(), process.hProcess, run.output); });
  if (WaitForSingleObject(process.hProcess, options.timeLimitMs) != WAIT_OBJECT_0) {
    run.timedOut = true;
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  outputThread.join();
  if (errorsThread.joinable())
    errorsThread.join();
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  run.exitCode = exitCode;
  return run;
}

} // namespace TestSupport
