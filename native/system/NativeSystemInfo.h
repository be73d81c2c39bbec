#pragma once
// The machine's processors as the system reports them, with the calls that older systems lack
// looked up at run time. A 32-bit process on 64-bit Windows (WOW64) is told of an x86 machine by
// GetSystemInfo; GetNativeSystemInfo tells it the truth.

namespace Tavrin {
namespace Native {

// The processor architecture (0 x86, 6 Itanium, 9 x64, ...): of the machine, from
// GetNativeSystemInfo (GetSystemInfo when the system lacks it) when native is true; as this
// process sees it, from GetSystemInfo, when native is false.
unsigned short ReadProcessorArchitecture(bool native);

// Whether this process runs under WOW64 (IsWow64Process); false when the system lacks the call or
// the call fails.
bool RunsUnderWow64();

// The machine's processors: the count of every processor group (GetActiveProcessorCount), where
// the system can answer it, since a 32-bit process sees at most 32 processors in the system
// information; else GetNativeSystemInfo's count, else GetSystemInfo's.
unsigned long ReadProcessorCount();

} // namespace Native
} // namespace Tavrin
