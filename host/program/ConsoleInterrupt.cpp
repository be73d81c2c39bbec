/*
 * Installs Handler as a console control handler for the object's lifetime, removes it only if
 * installing succeeded, and routes each event to Handle.
 */
#include "host/program/ConsoleInterrupt.h"

#include "host/program/CancelState.h"

#include <windows.h>

namespace {

BOOL WINAPI Handler(DWORD event) { return ConsoleInterrupt::Handle(event) ? TRUE : FALSE; }

} // namespace

ConsoleInterrupt::ConsoleInterrupt() : installed(SetConsoleCtrlHandler(Handler, TRUE) != FALSE) {}

ConsoleInterrupt::~ConsoleInterrupt() {
  if (installed)
    SetConsoleCtrlHandler(Handler, FALSE);
}

// Other events fall through to the next handler. The first Ctrl+C or Ctrl+Break returns true and
// is swallowed; once the flag is already set, false lets the system's default handling end the
// process.
bool ConsoleInterrupt::Handle(unsigned long event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return false;
  const bool again = CancelState::Global().Interrupt();
  return !again;
}
