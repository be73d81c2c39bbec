/*
 * Tests that the system-call checks turn a failure into a Win32Exception carrying an HRESULT and a
 * message that starts with the call site, and that success values pass without throwing.
 */
#include "native/core/Exception.h"
#include "native/core/SystemCall.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

using namespace Tavrin::Native;

namespace {

// The exception a check throws; fails the test when it throws none.
Win32Exception Thrown(const std::function<void()>& check) {
  // The exception is caught by reference and returned by value, so it outlives the lambda that
  // threw it.
  try {
    check();
  } catch (Win32Exception& failure) {
    return failure;
  }
  ADD_FAILURE() << "no exception";
  // After the recorded failure, a zero-code exception lets the caller's code and message checks
  // still run.
  return Win32Exception(0ul, nullptr);
}

constexpr const wchar_t* Site = L"Thing::Do (SomeCall() failed)";

bool StartsWith(const std::wstring& text, const std::wstring& start) {
  return text.compare(0, start.size(), start) == 0;
}

} // namespace

TEST(SystemCall, FailuresKeepTheSystemsCodeAndNameTheCallSite) {
  // Win32 errors come back as HRESULT_FROM_WIN32 values, 0x8007 followed by the code:
  // ERROR_MORE_DATA, 234 or 0xEA, gives 0x800700EA; a zero last error becomes E_FAIL, 0x80004005;
  // an HRESULT that is not a Win32 error is kept unchanged.
  struct Case {
    const char* what;
    std::function<void()> check;
    unsigned long code;
  } cases[] = {
      {"last error",
       [] {
         SetLastError(ERROR_FILE_NOT_FOUND);
         CheckSystemCall(false, Site);
       },
       0x80070002},
      {"thrown directly",
       [] {
         SetLastError(ERROR_ACCESS_DENIED);
         ThrowLastError(Site);
       },
       0x80070005},
      {"no last error",
       [] {
         SetLastError(0);
         CheckSystemCall(false, Site);
       },
       0x80004005},
      {"returned error", [] { CheckSystemError(ERROR_MORE_DATA, Site); }, 0x800700EA},
      {"win32 HRESULT", [] { CheckHResult(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), Site); }, 0x80070003},
      {"other HRESULT", [] { CheckHResult(REGDB_E_CLASSNOTREG, Site); }, 0x80040154},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Win32Exception failure = Thrown(c.check);
    EXPECT_EQ(static_cast<unsigned long>(failure.code), c.code);
    EXPECT_TRUE(StartsWith(failure.message, std::wstring(Site) + L" - ")) << failure.message.size();
    // The message is longer than the site plus the three characters of " - ", so some system text
    // follows the separator.
    EXPECT_GT(failure.message.size(), wcslen(Site) + 3);
  }
}

TEST(SystemCall, SuccessesPass) {
  SetLastError(ERROR_FILE_NOT_FOUND); // a stale error does not matter when the call succeeded
  EXPECT_NO_THROW(CheckSystemCall(true, Site));
  EXPECT_NO_THROW(CheckSystemError(ERROR_SUCCESS, Site));
  EXPECT_NO_THROW(CheckHResult(S_OK, Site));
  EXPECT_NO_THROW(CheckHResult(S_FALSE, Site));
}

TEST(SystemCall, TheSystemTextOfTheFailureFollowsTheCallSite) {
  const Win32Exception failure = Thrown([] { CheckSystemError(ERROR_FILE_NOT_FOUND, Site); });
  EXPECT_EQ(failure.message, Win32Exception(static_cast<unsigned long>(ERROR_FILE_NOT_FOUND), Site).message);
  EXPECT_NE(failure.message.find(L"(code=0x00000002)"), std::wstring::npos);
}
