#pragma once
// Turns Ctrl+C (and Ctrl+Break) into a cancellation request for as long as the object lives: the
// console's handler thread only sets the flag of the global CancelState, and the collecting thread
// cancels at its next poll. A second Ctrl+C falls through to the system, which ends the process.

class ConsoleInterrupt {
public:
  ConsoleInterrupt();
  ~ConsoleInterrupt();
  ConsoleInterrupt(const ConsoleInterrupt&) = delete;
  ConsoleInterrupt& operator=(const ConsoleInterrupt&) = delete;

  // What the handler does with one console event; answers whether it handled it.
  static bool Handle(unsigned long event);

private:
  bool installed;
};
