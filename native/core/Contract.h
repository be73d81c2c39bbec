#pragma once
// Contract checks: a false condition writes a trace line and throws PreconditionException.

namespace Tavrin {
namespace Native {

void CheckContract(const wchar_t* kind, bool condition, const wchar_t* message);
// The code appears in the trace line only; the exception's code stays 0.
void CheckContract(const wchar_t* kind, bool condition, long code, const wchar_t* message);

void CheckPrecondition(bool condition, const wchar_t* message);
void CheckPrecondition(bool condition, long code, const wchar_t* message);

} // namespace Native
} // namespace Tavrin
