// The host's side of cancellation: the cancel state the provider's callback polls, the console
// handler that interrupts it, and the progress line the polls drive.
#include "host/program/CancelState.h"
#include "host/program/ConsoleInterrupt.h"
#include "host/program/Progress.h"
#include "native/core/Exception.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

using Tavrin::Native::OperationCanceledException;
using Reason = CancelState::Reason;

namespace {

// The global state (the one the callback and the console handler use), fresh for each test.
class CancelStateTest : public ::testing::Test {
protected:
  void SetUp() override { state.Reset(); }
  void TearDown() override { state.Reset(); }
  CancelState& state = CancelState::Global();
};

} // namespace

TEST_F(CancelStateTest, PollsCountAndPassWhileNothingIsDue) {
  state.StartTimer(0);
  state.Enter(Section::Documents);
  for (int i = 0; i < 1000; ++i)
    state.Poll();
  EXPECT_EQ(state.Polls(), 1000u);
  state.Leave();
  EXPECT_NO_THROW(state.Check());
  EXPECT_EQ(state.Cancelled(), Reason::None);
  EXPECT_EQ(state.Describe(), "");
}

TEST_F(CancelStateTest, InterruptFromAnotherThreadCancelsAtTheNextPoll) {
  state.Enter(Section::Documents);
  state.Poll();
  state.Poll();
  std::thread console([this] { EXPECT_FALSE(state.Interrupt()); });
  console.join();
  EXPECT_THROW(CancelState::Callback(), OperationCanceledException); // the callback polls the global state
  EXPECT_EQ(state.Cancelled(), Reason::Interrupted);
  EXPECT_EQ(state.Polls(), 3u);
  EXPECT_EQ(state.Describe(),
            "cancelled while collecting user documents (3 entries visited): Ctrl+C was pressed");
  EXPECT_TRUE(state.Interrupt()); // asked for already
}

TEST_F(CancelStateTest, DeadlineCancelsOnceItHasPassed) {
  state.StartTimer(0.05);
  state.Enter(Section::Applications);
  EXPECT_NO_THROW(state.Poll());
  Sleep(80);
  try {
    state.Poll();
    FAIL() << "no cancellation after the deadline";
  } catch (const OperationCanceledException& canceled) {
    EXPECT_EQ(canceled.code, static_cast<long>(0x800704C7)); // HRESULT_FROM_WIN32(ERROR_CANCELLED)
  }
  EXPECT_EQ(state.Cancelled(), Reason::TimedOut);
  EXPECT_EQ(
      state.Describe(),
      "cancelled while collecting installed applications (2 entries visited): the 0.05 s timeout passed");
}

TEST_F(CancelStateTest, EnteringASectionChecksFirst) {
  state.StartTimer(0.001);
  Sleep(20);
  EXPECT_THROW(state.Enter(Section::Recent), OperationCanceledException);
  EXPECT_EQ(state.Describe(),
            "cancelled while collecting recent documents (0 entries visited): the 0.001 s timeout passed");
}

TEST_F(CancelStateTest, LeavingASectionChecksAndNamesIt) {
  state.StartTimer(0.05);
  state.Enter(Section::Monitors);
  Sleep(100); // a collector that does not poll outlasts the deadline
  EXPECT_THROW(state.Leave(), OperationCanceledException);
  EXPECT_EQ(state.Cancelled(), Reason::TimedOut);
  EXPECT_EQ(state.Describe(),
            "cancelled while collecting monitors (0 entries visited): the 0.05 s timeout passed");

  state.Reset();
  state.Enter(Section::Devices);
  state.Interrupt(); // Ctrl+C while the collector runs
  EXPECT_THROW(state.Leave(), OperationCanceledException);
  EXPECT_EQ(state.Describe(),
            "cancelled while collecting connected devices (0 entries visited): Ctrl+C was pressed");
}

TEST_F(CancelStateTest, AtTheEndOnlyCtrlCCancels) {
  state.StartTimer(0.2);
  state.Enter(Section::Monitors);
  state.Leave();
  Sleep(300); // the deadline passes after the last section, while the report is being made
  EXPECT_NO_THROW(state.Finish());
  state.Interrupt();
  EXPECT_THROW(state.Finish(), OperationCanceledException);
  EXPECT_EQ(state.Describe(), "cancelled before the report was written: Ctrl+C was pressed");
}

TEST_F(CancelStateTest, DeadlinesBeyondTheClockNeverFire) {
  for (double seconds : {1e300, 1e18}) {
    state.StartTimer(seconds);
    state.Enter(Section::Machine);
    EXPECT_NO_THROW(state.Poll()) << seconds;
  }
}

TEST_F(CancelStateTest, ConsoleHandlerTakesCtrlCOnceAndIgnoresOtherEvents) {
  EXPECT_FALSE(ConsoleInterrupt::Handle(CTRL_CLOSE_EVENT));
  EXPECT_FALSE(ConsoleInterrupt::Handle(CTRL_LOGOFF_EVENT));
  state.Enter(Section::Machine);
  EXPECT_NO_THROW(state.Poll()); // nothing asked yet
  EXPECT_TRUE(ConsoleInterrupt::Handle(CTRL_C_EVENT));
  EXPECT_THROW(state.Poll(), OperationCanceledException);
  // A second Ctrl+C (or Ctrl+Break) is left to the system, which ends the process.
  EXPECT_FALSE(ConsoleInterrupt::Handle(CTRL_BREAK_EVENT));
  state.Reset();
  EXPECT_TRUE(ConsoleInterrupt::Handle(CTRL_BREAK_EVENT));
}

TEST(Progress, DrawsThrottledLinesAndClearsThem) {
  std::vector<std::wstring> written;
  Progress progress([&](const std::wstring& text) { written.push_back(text); }, 60000);
  progress.Begin(Section::Documents);
  progress.Update(1);
  progress.Update(2); // within the interval: not drawn
  progress.End();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], L"\rcollecting user documents: 1 entry visited");
  EXPECT_EQ(written[1], L"\r" + std::wstring(written[0].size() - 1, L' ') + L"\r");
  progress.End(); // nothing on screen: nothing to clear
  EXPECT_EQ(written.size(), 2u);
}

TEST(Progress, AShorterLineCoversTheLongerOne) {
  std::vector<std::wstring> written;
  Progress progress([&](const std::wstring& text) { written.push_back(text); }, 0);
  progress.Begin(Section::Applications);
  progress.Update(12345);
  progress.Begin(Section::Recent); // a new section draws at once
  progress.Update(7);
  ASSERT_EQ(written.size(), 2u);
  const std::wstring first = L"collecting installed applications: 12345 entries visited";
  const std::wstring second = L"collecting recent documents: 7 entries visited";
  EXPECT_EQ(written[0], L"\r" + first);
  EXPECT_EQ(written[1], L"\r" + second + std::wstring(first.size() - second.size(), L' '));
}

TEST(Progress, PollsDriveIt) {
  std::vector<std::wstring> written;
  Progress progress([&](const std::wstring& text) { written.push_back(text); }, 0);
  CancelState& state = CancelState::Global();
  state.Reset();
  state.SetProgress(&progress);
  state.Enter(Section::Documents);
  state.Poll();
  state.Poll();
  state.Leave();
  state.SetProgress(nullptr);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[1], L"\rcollecting user documents: 2 entries visited");
  EXPECT_EQ(written[2].front(), L'\r'); // cleared when the section ended
}
