// Every module shares one C++ runtime: exceptions thrown in one module are caught in another, and
// heap objects made in one are freed in another.
#include "CrossModule.h"

#include "native/core/Exception.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tavrin::Native;

namespace {
OperationCanceledException* thrownObject = nullptr;

void CancelingCallback() { throw OperationCanceledException(L"canceled by the test"); }
} // namespace

TEST(CrossModule, CallbackExceptionUnwindsThroughTheDll) {
  try {
    CrossModuleInvoke(CancelingCallback);
    FAIL() << "no exception";
  } catch (OperationCanceledException& e) {
    EXPECT_EQ(e.message, L"canceled by the test");
    EXPECT_EQ(static_cast<unsigned long>(e.code), 0x800704C7ul);
    thrownObject = &e;
  }
  EXPECT_NE(thrownObject, nullptr);
}

TEST(CrossModule, DllExceptionCaughtByBaseClass) {
  try {
    CrossModuleThrowWin32(2);
    FAIL() << "no exception";
  } catch (SystemException& e) {
    EXPECT_EQ(static_cast<unsigned long>(e.code), 0x80070002ul);
    EXPECT_EQ(e.message.rfind(L"CrossModule - ", 0), 0u) << e.message;
  }
}

TEST(CrossModule, ObjectMadeInDllFreedHere) {
  std::unique_ptr<std::wstring> text(CrossModuleMakeText(L"made over there"));
  EXPECT_EQ(*text, L"made over there");
}
