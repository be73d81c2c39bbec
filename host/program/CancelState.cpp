/*
 * Implements the process-wide cancellation state. The console handler sets an atomic flag through
 * Interrupt. The collecting thread's Enter, Poll, Leave and Finish check that flag and a
 * performance-counter deadline, and Cancel throws OperationCanceledException when one is due.
 * Before throwing, Cancel records the reason and ends any progress display, so that Describe can
 * afterwards name the section being collected and the polls counted in it.
 */
#include "host/program/CancelState.h"

#include "host/program/Progress.h"
#include "native/core/Exception.h"

#include <windows.h>

#include <cstdio>

namespace {

int64_t Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t TicksPerSecond() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

} // namespace

CancelState& CancelState::Global() {
  static CancelState state;
  return state;
}

void CancelState::Callback() { Global().Poll(); }

// exchange answers the previous value, so the first call returns false and every later one returns
// true.
bool CancelState::Interrupt() { return interrupted.exchange(true); }

// Each call replaces any earlier deadline. Zero, a negative number or NaN leaves none, since
// !(seconds > 0) holds for NaN too. E.g. 2.5 s at 10,000,000 ticks per second puts the deadline
// 25,000,000 ticks from now.
void CancelState::StartTimer(double seconds) {
  timeoutSeconds = seconds;
  deadline = 0;
  if (!(seconds > 0))
    return;
  const double ticks = seconds * static_cast<double>(TicksPerSecond());
  const int64_t now = Now();
  // A deadline past the counter's range is no deadline.
  if (ticks < static_cast<double>(INT64_MAX - now))
    deadline = now + static_cast<int64_t>(ticks);
}

// polls restarts at zero, so Describe counts only this section's polls; progress begins before
// Check, so a cancellation here also ends it.
void CancelState::Enter(Section entered) {
  section = entered;
  collecting = true;
  polls = 0;
  if (progress)
    progress->Begin(entered);
  Check();
}

void CancelState::Leave() {
  // The monitors and devices collectors never poll: a deadline that passed (or a Ctrl+C that
  // came) while they ran cancels here, still naming their section.
  Check();
  collecting = false;
  if (progress)
    progress->End();
}

void CancelState::Poll() {
  ++polls;
  if (progress)
    progress->Update(polls);
  Check();
}

void CancelState::Check() {
  const Reason due = Due();
  if (due != Reason::None)
    Cancel(due);
}

// Only the Ctrl+C flag is checked here. collecting is cleared first so that Describe reports a
// cancellation before the report was written.
void CancelState::Finish() {
  collecting = false;
  if (interrupted)
    Cancel(Reason::Interrupted);
}

void CancelState::Reset() {
  interrupted = false;
  deadline = 0;
  timeoutSeconds = 0;
  reason = Reason::None;
  collecting = false;
  section = Section::Machine;
  polls = 0;
}

// When both are due, Ctrl+C wins over the deadline.
CancelState::Reason CancelState::Due() const {
  if (interrupted)
    return Reason::Interrupted;
  if (deadline != 0 && Now() >= deadline)
    return Reason::TimedOut;
  return Reason::None;
}

void CancelState::Cancel(Reason why) {
  reason = why;
  if (progress)
    progress->End();
  throw Tavrin::Native::OperationCanceledException(why == Reason::Interrupted ? L"Interrupted by Ctrl+C."
                                                                              : L"Timed out.");
}

// Formats into fixed buffers, so a longer text is cut at 199 characters; the timeout is printed
// with %g, e.g. 2.5 gives "the 2.5 s timeout passed".
std::string CancelState::Describe() const {
  if (reason == Reason::None)
    return std::string();
  char text[200];
  const char* why = "Ctrl+C was pressed";
  char timeout[64];
  if (reason == Reason::TimedOut) {
    snprintf(timeout, sizeof(timeout), "the %g s timeout passed", timeoutSeconds);
    why = timeout;
  }
  if (collecting)
    snprintf(text, sizeof(text), "cancelled while collecting %s (%s): %s", Description(section),
             EntriesVisited(polls).c_str(), why);
  else
    snprintf(text, sizeof(text), "cancelled before the report was written: %s", why);
  return text;
}
