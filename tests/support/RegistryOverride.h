#pragma once
// For the length of a test, HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER of this process point at two
// fresh scratch keys under HKCU\Software\TavrinTests\<unique>, so a test sees only the content it
// prepares and leaves nothing behind. Only one override may be alive at a time. Other roots
// (HKEY_CLASSES_ROOT, HKEY_USERS) are not redirected.
//
// The helpers prepare and inspect content with the platform calls alone; they throw
// std::runtime_error when a call fails, which fails the test. Paths are relative to a root such
// as the redirected HKEY_LOCAL_MACHINE; an empty path is the root itself.

#include <windows.h>

#include <string>
#include <vector>

namespace TestSupport {

class RegistryOverride {
public:
  RegistryOverride();
  // Restores both roots and deletes the scratch keys.
  ~RegistryOverride();
  RegistryOverride(const RegistryOverride&) = delete;
  RegistryOverride& operator=(const RegistryOverride&) = delete;

  // The scratch key's path under the real HKEY_CURRENT_USER.
  const std::wstring& ScratchPath() const { return scratchPath; }

  // Creates the key and any missing parents.
  static void CreateKey(HKEY root, const std::wstring& path);
  // Deletes the key with everything below it.
  static void DeleteKey(HKEY root, const std::wstring& path);
  static bool KeyExists(HKEY root, const std::wstring& path);

  // Writes a value of any type with exactly size bytes (data may be null for 0 bytes), creating
  // the key when needed. A null or empty name is the default value. The system counts a
  // terminator left out of a string when the character after the data is 0; the vector form
  // guards against that, so its bytes are always stored exactly.
  static void SetRaw(HKEY root, const std::wstring& path, const wchar_t* name, DWORD type, const void* data,
                     DWORD size);
  static void SetRaw(HKEY root, const std::wstring& path, const wchar_t* name, DWORD type,
                     const std::vector<BYTE>& bytes);
  // REG_SZ (or another string type) with its terminator.
  static void SetString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text,
                        DWORD type = REG_SZ);
  static void SetDword(HKEY root, const std::wstring& path, const wchar_t* name, DWORD number);
  static void DeleteValue(HKEY root, const std::wstring& path, const wchar_t* name);

  // A value as stored.
  struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
  };
  // The value, or false when it (or its key) does not exist.
  static bool ReadRaw(HKEY root, const std::wstring& path, const wchar_t* name, Value& value);

private:
  std::wstring scratchPath;
  HKEY machine = nullptr;
  HKEY user = nullptr;
};

} // namespace TestSupport
