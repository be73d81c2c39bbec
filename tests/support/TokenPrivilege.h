#pragma once
// A privilege of the process token enabled (or disabled) for the object's life, as a backup or
// restore tool enables SeBackupPrivilege and SeRestorePrivilege around the calls that need them.

#include <windows.h>

namespace TestSupport {

class TokenPrivilege {
public:
  TokenPrivilege(const wchar_t* name, bool enable);
  // Puts the privilege back as it was.
  ~TokenPrivilege();
  TokenPrivilege(const TokenPrivilege&) = delete;
  TokenPrivilege& operator=(const TokenPrivilege&) = delete;

  // Whether the token was changed as asked (AdjustTokenPrivileges succeeded and assigned it).
  bool adjusted = false;

private:
  HANDLE token = nullptr;
  TOKEN_PRIVILEGES previous{};
};

} // namespace TestSupport
