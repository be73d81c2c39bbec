/*
 * Runs a program with standard input from NUL and its standard output and error captured through
 * two pipes, then returns both streams, the exit code and whether the time limit ended it.
 * QuoteArgument builds the command line. Two threads drain the pipes while the caller waits on the
 * process, and joining them waits until every write end is closed.
 */
#include "ChildProcess.h"

#include <windows.h>

#include <stdexcept>
#include <thread>

namespace HostTests {

namespace {

class Handle {
public:
  explicit Handle(HANDLE handle = nullptr) : handle(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle; }
  HANDLE* Out() { return &handle; }
  void Close() {
    if (handle && handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
    handle = nullptr;
  }

private:
  HANDLE handle;
};

[[noreturn]] void Fail(const char* what) {
  // Reads GetLastError, so it must run right after the failing call.
  throw std::runtime_error(std::string("RunProgram: ") + what + " failed, error " + std::to_string(GetLastError()));
}

// A pipe whose write end the child inherits.
void MakePipe(Handle& read, Handle& write) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  if (!CreatePipe(read.Out(), write.Out(), &inherit, 0))
    Fail("CreatePipe");
  // Only the write end passes to the child; the read end stays with this process.
  SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0);
}

void ReadAll(HANDLE pipe, std::string& into) {
  char buffer[4096];
  DWORD read = 0;
  // Stops at end of file, or on an error such as a broken pipe once every write end has closed.
  while (ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr) && read > 0)
    into.append(buffer, read);
}

} // namespace

std::wstring QuoteArgument(const std::wstring& argument) {
  // Example: a\"b has a quote, so it becomes "a\\\"b": the one backslash before the quote turns
  // into three (1*2+1). An empty argument becomes "".
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
    return argument;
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

ProcessResult RunProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                         unsigned long timeLimitMs) {
  std::wstring commandLine = QuoteArgument(program);
  for (const std::wstring& argument : arguments)
    commandLine += L" " + QuoteArgument(argument);

  Handle outRead, outWrite, errRead, errWrite;
  MakePipe(outRead, outWrite);
  MakePipe(errRead, errWrite);
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                           nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.Get();
  startup.hStdOutput = outWrite.Get();
  startup.hStdError = errWrite.Get();
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    Fail("CreateProcessW");
  Handle process(info.hProcess), thread(info.hThread);
  // Without these closes, the reads would never see end of file.
  outWrite.Close(); // the child holds the only write ends now
  errWrite.Close();

  ProcessResult result;
  // Both pipes are read at once so a child that fills one pipe is never blocked.
  std::thread errors([&] { ReadAll(errRead.Get(), result.err); });
  std::thread outputs([&] { ReadAll(outRead.Get(), result.out); });
  // A timeout or a failed wait kills the process with code 1 and waits, so the exit code read
  // below is final.
  if (WaitForSingleObject(process.Get(), timeLimitMs) != WAIT_OBJECT_0) {
    result.timedOut = true;
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), INFINITE);
  }
  outputs.join();
  errors.join();
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  result.exitCode = code;
  return result;
}

} // namespace HostTests
