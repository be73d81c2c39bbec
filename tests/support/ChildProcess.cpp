#include "tests/support/ChildProcess.h"

#include <windows.h>

#include <memory>

namespace TestSupport {

namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

} // namespace

std::wstring ProgramRun::Text() const {
  if (output.empty())
    return std::wstring();
  const int size = static_cast<int>(output.size());
  std::wstring text(MultiByteToWideChar(CP_UTF8, 0, output.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, output.data(), size, &text[0], static_cast<int>(text.size()));
  return text;
}

std::wstring ProgramBeside(const wchar_t *fileName) {
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + fileName;
}

ProgramRun RunProgram(const std::wstring &path) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
    return run;
  UniqueHandle reader(readEnd);
  UniqueHandle writer(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0); // only the child's end is inherited

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + path + L"\"";
  run.started = CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process) != FALSE;
  writer.reset(); // the pipe ends when the child closes its copy
  if (!run.started)
    return run;
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);

  char chunk[4096];
  DWORD count = 0;
  while (ReadFile(readEnd, chunk, sizeof chunk, &count, nullptr) && count != 0)
    run.output.append(chunk, count);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  run.exitCode = exitCode;
  return run;
}

} // namespace TestSupport
