/*
 * Switches one privilege of the process token for the object's life; the prior state saved in
 * previous is written back on destruction.
 */
#include "TokenPrivilege.h"

namespace TestSupport {

TokenPrivilege::TokenPrivilege(const wchar_t* name, bool enable) {
  OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  LookupPrivilegeValueW(nullptr, name, &wanted.Privileges[0].Luid);
  wanted.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  DWORD size = sizeof(previous);
  // AdjustTokenPrivileges also succeeds when the privilege is not held, reporting
  // ERROR_NOT_ALL_ASSIGNED; then adjusted stays false.
  adjusted = AdjustTokenPrivileges(token, FALSE, &wanted, sizeof(previous), &previous, &size) &&
             GetLastError() == ERROR_SUCCESS;
}

TokenPrivilege::~TokenPrivilege() {
  if (adjusted)
    AdjustTokenPrivileges(token, FALSE, &previous, 0, nullptr, nullptr);
  CloseHandle(token);
}

} // namespace TestSupport
