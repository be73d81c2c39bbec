/*
 * Implements the contract checks: a true condition returns at once, and a false one traces the
 * kind, optional code and message, then throws PreconditionException carrying the message.
 */
#include "native/core/Contract.h"

#include "native/core/Exception.h"
#include "native/core/Trace.h"

namespace Tavrin {
namespace Native {

void CheckContract(const wchar_t* kind, bool condition, const wchar_t* message) {
  if (condition)
    return;
  Trace(L"%s violated : %s\n", kind, message);
  throw PreconditionException(message);
}

void CheckContract(const wchar_t* kind, bool condition, long code, const wchar_t* message) {
  if (condition)
    return;
  // The code is narrowed to int for the %d format; the exception receives only the message.
  Trace(L"%s violated : %d : %s\n", kind, static_cast<int>(code), message);
  throw PreconditionException(message);
}

// The precondition forms are the contract forms with the kind fixed to Precondition.
void CheckPrecondition(bool condition, const wchar_t* message) {
  CheckContract(L"Precondition", condition, message);
}

void CheckPrecondition(bool condition, long code, const wchar_t* message) {
  CheckContract(L"Precondition", condition, code, message);
}

} // namespace Native
} // namespace Tavrin
