/*
 * Lists each drive set in the GetLogicalDrives bit mask and reads its type, its volume and its
 * space, each read storing the system's error code where it cannot fill its part. ReadDrives
 * checks the mask first, then holds one CriticalErrorsOff on the stack for the whole loop, so the
 * error mode is changed once and comes back on a normal return and when poll throws. The volume
 * and space reads are independent, so a failure of one does not stop the other.
 */
#include "native/facts/DriveFacts.h"

#include "native/core/DynamicCall.h"
#include "native/core/SystemCall.h"

#include <windows.h>

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

using SetThreadErrorModeFunction = BOOL(WINAPI*)(DWORD, DWORD*);

// Adds SEM_FAILCRITICALERRORS to the error mode for its lifetime, then restores the mode it found:
// the thread's own where the system has SetThreadErrorMode (Windows 7 on), else the process's.
class CriticalErrorsOff {
public:
  CriticalErrorsOff()
      : setThreadErrorMode(Kernel32Function<SetThreadErrorModeFunction>("SetThreadErrorMode")) {
    // Each call answers the mode before it, so the second adds the flag to the caller's mode.
    if (setThreadErrorMode) {
      // The first call sets the mode to the flag alone and reports the caller's mode in previous.
      // The second call, which combines the two, runs only when the first succeeded. If the first
      // fails, nothing was changed and the destructor does nothing.
      restore = setThreadErrorMode(SEM_FAILCRITICALERRORS, &previous) != FALSE;
      if (restore)
        setThreadErrorMode(previous | SEM_FAILCRITICALERRORS, nullptr);
      return;
    }
    // SetErrorMode has no failure answer and returns the mode it replaced, so restore is set
    // without a check. On this path the change applies to the whole process, not only this thread.
    previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    SetErrorMode(previous | SEM_FAILCRITICALERRORS);
    restore = true;
  }
  // Uses the same function the constructor chose, so the mode is put back where it was changed:
  // the thread's or the process's.
  ~CriticalErrorsOff() {
    if (!restore)
      return;
    if (setThreadErrorMode)
      setThreadErrorMode(previous, nullptr);
    else
      SetErrorMode(previous);
  }
  CriticalErrorsOff(const CriticalErrorsOff&) = delete;
  CriticalErrorsOff& operator=(const CriticalErrorsOff&) = delete;

private:
  // Null when kernel32 does not export SetThreadErrorMode. It picks the path for both the
  // constructor and the destructor.
  SetThreadErrorModeFunction setThreadErrorMode;
  DWORD previous = 0;
  bool restore = false;
};

void ReadVolume(const wchar_t* root, DriveFacts& facts) {
  wchar_t label[MAX_PATH + 1] = L"";
  wchar_t fileSystem[MAX_PATH + 1] = L"";
  DWORD serialNumber = 0;
  // Both buffers are passed with their full size of MAX_PATH + 1 characters. wcsnlen keeps each
  // text within its buffer even when it has no terminator.
  if (!GetVolumeInformationW(root, label, MAX_PATH + 1, &serialNumber, nullptr, nullptr, fileSystem,
                             MAX_PATH + 1)) {
    facts.volumeError = GetLastError();
    return;
  }
  facts.volume = DriveVolume{std::wstring(fileSystem, wcsnlen(fileSystem, MAX_PATH + 1)),
                             std::wstring(label, wcsnlen(label, MAX_PATH + 1)), serialNumber};
}

void ReadSpace(const wchar_t* root, DriveFacts& facts) {
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER free{};
  // The bytes available to the caller are asked for but not kept. Only the total and free counts
  // go into DriveSpace.
  if (!GetDiskFreeSpaceExW(root, &available, &total, &free)) {
    facts.spaceError = GetLastError();
    return;
  }
  facts.space = DriveSpace{total.QuadPart, free.QuadPart};
}

DriveFacts ReadDrive(wchar_t letter) {
  // The root "X:\" built from the letter, for example "C:\" for L'C'. Each of the three calls
  // takes this root.
  const wchar_t root[] = {letter, L':', L'\\', L'\0'};
  DriveFacts facts;
  facts.letter = letter;
  facts.type = GetDriveTypeW(root);
  ReadVolume(root, facts);
  ReadSpace(root, facts);
  return facts;
}

} // namespace

std::vector<DriveFacts> ReadDrives(const std::function<void()>& poll) {
  // A mask of 0 means either a failure or no drive at all. Clearing the last error first lets 0
  // with ERROR_SUCCESS pass as an empty list.
  SetLastError(ERROR_SUCCESS);
  const DWORD drives = GetLogicalDrives();
  CheckSystemCall(drives != 0 || GetLastError() == ERROR_SUCCESS, L"ReadDrives (GetLogicalDrives() failed)");
  const CriticalErrorsOff errorMode;
  std::vector<DriveFacts> list;
  // Bit 0 is A:. For example, a mask of 0x0C has bits 2 and 3 set, which gives C: and D:.
  for (int index = 0; index < 26; ++index) {
    if ((drives & (1UL << index)) == 0)
      continue;
    // Called before each drive's reads, so a cancel stops between drives and never in the middle
    // of one.
    if (poll)
      poll();
    list.push_back(ReadDrive(static_cast<wchar_t>(L'A' + index)));
  }
  return list;
}

} // namespace Native
} // namespace Tavrin
