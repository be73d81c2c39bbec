/*
 * Checks DynamicCall. It loads a library by name or takes over a module handle, finds exports in
 * it, and frees the module when it ends. When no module results, it throws Win32Exception with
 * ERROR_INVALID_HANDLE's HRESULT. FindLoaded and Kernel32Function look exports up only in modules
 * already mapped and never load one.
 */
#include "native/core/DynamicCall.h"
#include "native/core/Exception.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace Tavrin::Native;

namespace {
// 0x80070006 is ERROR_INVALID_HANDLE, 6, in the Win32 facility.
void ExpectInvalidHandle(void (*make)()) {
  try {
    make();
    FAIL() << "no exception";
  } catch (Win32Exception& e) {
    EXPECT_EQ(static_cast<unsigned long>(e.code), 0x80070006ul);
  }
}
} // namespace

TEST(DynamicCall, MissingLibraryThrowsInvalidHandle) {
  ExpectInvalidHandle([] { DynamicCall missing(L"no_such_library_4711.dll"); });
}

TEST(DynamicCall, NullModuleThrowsInvalidHandle) {
  ExpectInvalidHandle([] { DynamicCall none(static_cast<DynamicCall::Module>(nullptr)); });
}

TEST(DynamicCall, LoadsFindsAndFrees) {
  // msimg32.dll must be unmapped at the start, so that its mapping afterwards is DynamicCall's
  // doing alone.
  ASSERT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr) << "loaded before the test";
  {
    DynamicCall library(L"msimg32.dll");
    EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), library.Handle());
    EXPECT_NE(library.Find("AlphaBlend"), nullptr);
    EXPECT_EQ(library.Find("NoSuchFunction"), nullptr);
  }
  // Leaving the scope freed the only load, so the module is unmapped again.
  EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr);
}

TEST(DynamicCall, TakesOverAModuleAndFreesIt) {
  // The reference from LoadLibraryW passes to DynamicCall, which frees it; no FreeLibrary follows
  // here.
  HMODULE module = LoadLibraryW(L"msimg32.dll");
  ASSERT_NE(module, nullptr);
  {
    DynamicCall library(module);
    EXPECT_EQ(library.Handle(), module);
  }
  EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr);
}

TEST(DynamicCall, FindsInLoadedModulesWithoutLoadingOrFreeing) {
  using GetTickCountFunction = DWORD(WINAPI*)();
  EXPECT_EQ(Kernel32Function<GetTickCountFunction>("GetTickCount"), &GetTickCount);
  EXPECT_EQ(DynamicCall::FindLoaded(L"kernel32.dll", "NoSuchFunction"), nullptr);
  EXPECT_EQ(DynamicCall::FindLoaded(L"msimg32.dll", "AlphaBlend"), nullptr)
      << "not mapped: nothing is loaded";
  EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr);
  // A null module name finds nothing rather than searching the process's own module.
  EXPECT_EQ(DynamicCall::FindLoaded(nullptr, "GetTickCount"), nullptr);
  {
    DynamicCall library(L"msimg32.dll");
    EXPECT_EQ(DynamicCall::FindLoaded(L"msimg32.dll", "AlphaBlend"), library.Find("AlphaBlend"));
  }
  EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr);
}
