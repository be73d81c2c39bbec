#pragma once
// Decides when the host cancels a collection: on Ctrl+C (set from the console's handler thread)
// or when the --timeout deadline has passed. The provider's cancel callback is a plain function
// without arguments, so the host keeps one process-wide state for it; the polls run on the
// collecting thread and cancel by throwing Tavrin::Native::OperationCanceledException.

#include "host/inventory/CollectionControl.h"

#include <atomic>
#include <cstdint>
#include <string>

class Progress;

class CancelState : public CollectionControl {
public:
  enum class Reason { None, Interrupted, TimedOut };

  // The state that Callback polls and the console handler interrupts.
  static CancelState& Global();
  // The provider's cancel callback: one poll of the global state.
  static void Callback();

  // Asks for cancellation; safe on any thread. Answers whether it had been asked for already.
  bool Interrupt();
  // Cancels once the collection has run this many seconds from now; 0 means no deadline.
  void StartTimer(double seconds);
  // The collection of a section begins; throws when cancellation is due already.
  void Enter(Section section) override;
  // The collection of the section has ended, whether it succeeded or failed; throws, naming the
  // section, when cancellation became due while it ran.
  void Leave() override;
  // One poll of the provider: counts it, shows progress, throws when cancellation is due.
  void Poll() override;
  // Throws when cancellation is due, without counting a poll.
  void Check();
  // The collection is complete: only Ctrl+C still cancels (a deadline that passes after the last
  // section has ended cancels nothing that is left to do).
  void Finish();
  // Back to the state of a new run (the progress display stays).
  void Reset();
  void SetProgress(Progress* display) { progress = display; }

  Reason Cancelled() const { return reason; }
  // Whether Ctrl+C was pressed; the sending of reports, after the collection, stops at it (the
  // --timeout is the collection's alone).
  bool Interrupted() const { return interrupted; }
  unsigned long Polls() const { return polls; }
  // What was cancelled and why, for standard error; empty when nothing was.
  std::string Describe() const;

private:
  Reason Due() const;
  [[noreturn]] void Cancel(Reason why);

  std::atomic<bool> interrupted{false};
  int64_t deadline = 0; // performance-counter ticks; 0: no deadline
  double timeoutSeconds = 0;
  Reason reason = Reason::None;
  bool collecting = false;
  Section section = Section::Machine;
  unsigned long polls = 0;
  Progress* progress = nullptr;
};
