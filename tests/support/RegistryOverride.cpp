#include "RegistryOverride.h"

#include "RegistryLink.h"

#include "native/core/NUniqueHandle.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace TestSupport {

namespace {

const wchar_t TestsKeyPath[] = L"Software\\TavrinTests";
bool active = false;

[[noreturn]] void Fail(const char* what, LONG error) {
  throw std::runtime_error(std::string("RegistryOverride: ") + what + " failed, error " +
                           std::to_string(error));
}

using Key = Tavrin::Native::NRegistryKeyHandle;

Key CreateOrOpen(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  const LONG error =
      RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (error != ERROR_SUCCESS)
    Fail("creating a key", error);
  return Key(key);
}

const wchar_t* ValueName(const wchar_t* name) { return name && *name ? name : nullptr; }

// Puts the roots back and removes the scratch keys; safe to call on a half-made override.
void Restore(const std::wstring& scratchPath, HKEY& machine, HKEY& user) {
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  for (HKEY* key : {&machine, &user}) {
    if (*key)
      RegCloseKey(*key);
    *key = nullptr;
  }
  // Each key as itself: RegDeleteTreeW would follow a registry link that a test left in the
  // scratch keys out of them, or stop at one whose target is missing.
  DeleteKeyAsItself(HKEY_CURRENT_USER, scratchPath);
  RegDeleteKeyW(HKEY_CURRENT_USER, TestsKeyPath); // only when no other override left keys there
}

} // namespace

RegistryOverride::RegistryOverride() {
  if (active)
    throw std::logic_error("RegistryOverride: only one override at a time");
  static unsigned counter = 0;
  scratchPath = std::wstring(TestsKeyPath) + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter++);
  // A key of the same name left by a crashed earlier process would not be fresh.
  DeleteKeyAsItself(HKEY_CURRENT_USER, scratchPath);
  try {
    machine = CreateOrOpen(HKEY_CURRENT_USER, scratchPath + L"\\HKLM").Release();
    user = CreateOrOpen(HKEY_CURRENT_USER, scratchPath + L"\\HKCU").Release();
    for (auto [root, scratch] :
         {std::pair(HKEY_LOCAL_MACHINE, machine), std::pair(HKEY_CURRENT_USER, user)}) {
      const LONG error = RegOverridePredefKey(root, scratch);
      if (error != ERROR_SUCCESS)
        Fail("RegOverridePredefKey", error);
    }
  } catch (...) {
    Restore(scratchPath, machine, user);
    throw;
  }
  active = true;
}

RegistryOverride::~RegistryOverride() {
  Restore(scratchPath, machine, user);
  active = false;
}

void RegistryOverride::CreateKey(HKEY root, const std::wstring& path) { CreateOrOpen(root, path); }

void RegistryOverride::DeleteKey(HKEY root, const std::wstring& path) {
  const LONG error = RegDeleteTreeW(root, path.empty() ? nullptr : path.c_str());
  if (error != ERROR_SUCCESS)
    Fail("RegDeleteTreeW", error);
}

bool RegistryOverride::KeyExists(HKEY root, const std::wstring& path) {
  Key key;
  return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

void RegistryOverride::SetRaw(HKEY root, const std::wstring& path, const wchar_t* name, DWORD type,
                              const void* data, DWORD size) {
  const Key key = CreateOrOpen(root, path);
  const LONG error =
      RegSetValueExW(key.Get(), ValueName(name), 0, type, static_cast<const BYTE*>(data), size);
  if (error != ERROR_SUCCESS)
    Fail("RegSetValueExW", error);
}

void RegistryOverride::SetRaw(HKEY root, const std::wstring& path, const wchar_t* name, DWORD type,
                              const std::vector<BYTE>& bytes) {
  // The system adds a terminator the caller left out of a string when the next character is 0:
  // a guard character after the data, not counted, keeps the bytes exactly as given.
  std::vector<BYTE> guarded(bytes);
  guarded.insert(guarded.end(), {'G', 'G', 'G'});
  SetRaw(root, path, name, type, bytes.empty() ? nullptr : guarded.data(), static_cast<DWORD>(bytes.size()));
}

void RegistryOverride::SetString(HKEY root, const std::wstring& path, const wchar_t* name,
                                 const std::wstring& text, DWORD type) {
  SetRaw(root, path, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void RegistryOverride::SetDword(HKEY root, const std::wstring& path, const wchar_t* name, DWORD number) {
  SetRaw(root, path, name, REG_DWORD, &number, sizeof(number));
}

void RegistryOverride::DeleteValue(HKEY root, const std::wstring& path, const wchar_t* name) {
  const Key key = CreateOrOpen(root, path);
  const LONG error = RegDeleteValueW(key.Get(), ValueName(name));
  if (error != ERROR_SUCCESS)
    Fail("RegDeleteValueW", error);
}

bool RegistryOverride::ReadRaw(HKEY root, const std::wstring& path, const wchar_t* name, Value& value) {
  Key key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
    return false;
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), ValueName(name), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
    return false;
  value.bytes.assign(size, 0);
  const LONG error = RegQueryValueExW(key.Get(), ValueName(name), nullptr, &value.type,
                                      value.bytes.empty() ? nullptr : value.bytes.data(), &size);
  if (error != ERROR_SUCCESS)
    Fail("RegQueryValueExW", error);
  value.bytes.resize(size);
  return true;
}

} // namespace TestSupport
