#pragma once
// Registry tests run against the real registry, with both roots redirected to scratch keys.

#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"

#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace RegistryTests {

// The root the whole-branch tests work under: the redirected HKEY_LOCAL_MACHINE.
const HKEY Root = HKEY_LOCAL_MACHINE;

inline bool Exists(const std::wstring& path) { return TestSupport::RegistryOverride::KeyExists(Root, path); }

class KeyTest : public testing::Test {
protected:
  // Creates the key under the redirected HKEY_LOCAL_MACHINE and opens it.
  static Tavrin::Native::NRegistryKey MakeKey(const std::wstring& path, REGSAM access = KEY_ALL_ACCESS) {
    TestSupport::RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, path);
    return Tavrin::Native::NRegistryKey(HKEY_LOCAL_MACHINE, path.c_str(), access);
  }

  TestSupport::RegistryOverride registry;
};

} // namespace RegistryTests
