// The child-process runner: both streams and the exit code, output larger than a pipe holds, a
// program whose own child keeps the pipes open, and the time limit.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using TestSupport::ProgramBeside;
using TestSupport::ProgramRun;
using TestSupport::RunOptions;
using TestSupport::RunProgram;

namespace {

// The pattern HarnessChild writes: the same formula, seed 0 for standard output, 5 for errors.
std::string Pattern(unsigned long size, unsigned seed) {
  std::string bytes(size, '\0');
  for (unsigned long i = 0; i < size; ++i)
    bytes[i] = static_cast<char>('A' + (i * 7 + seed) % 26);
  return bytes;
}

ProgramRun RunChild(const std::vector<std::wstring>& arguments, unsigned long timeLimitMs = 60000) {
  RunOptions options;
  options.captureErrors = true;
  options.timeLimitMs = timeLimitMs;
  return RunProgram(ProgramBeside(L"HarnessChild.exe"), arguments, options);
}

} // namespace

TEST(RunProgram, CollectsBothStreamsAndTheExitCode) {
  const struct {
    unsigned long outputBytes, errorBytes, exitCode;
  } cases[] = {
      {0, 0, 0}, {10, 5, 3}, {300000, 200000, 7}, // far more than a pipe holds, on both streams at once
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunChild({L"write", std::to_wstring(c.outputBytes), std::to_wstring(c.errorBytes),
                                     std::to_wstring(c.exitCode)});
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.output, Pattern(c.outputBytes, 0)) << c.outputBytes;
    EXPECT_EQ(run.errors, Pattern(c.errorBytes, 5)) << c.errorBytes;
  }
}

TEST(RunProgram, AProgramThatCannotStartIsReportedSo) {
  const ProgramRun run = RunProgram(ProgramBeside(L"NoSuchProgram.exe"));
  EXPECT_FALSE(run.started);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.output, "");
}

// The program's child inherits the pipes and outlives it (as Wine's desktop process does with a
// program's standard error): the run ends with the program, not with the pipes.
TEST(RunProgram, EndsWithTheProgramThoughItsChildKeepsThePipes) {
  const ProgramRun run = RunChild({L"linger"});
  ASSERT_EQ(run.exitCode, 0u);
  EXPECT_FALSE(run.timedOut);
  const DWORD lingering = std::stoul(run.output);
  const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, lingering);
  ASSERT_NE(process, nullptr) << lingering;
  EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the child has already ended";
  TerminateProcess(process, 0);
  CloseHandle(process);
}

TEST(RunProgram, EndsAProgramAtTheTimeLimitAndFailsTheTest) {
  static ProgramRun run; // the failure check below cannot reach a local
  EXPECT_NONFATAL_FAILURE(run = RunChild({L"hang", L"started"}, 2000), "did not end within 2000 ms");
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_EQ(run.output, "started"); // what it wrote before
}
