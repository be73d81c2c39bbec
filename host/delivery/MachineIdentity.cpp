#include "host/delivery/MachineIdentity.h"

#include "host/delivery/DeviceIdText.h"
#include "host/delivery/MachineKey.h"
#include "native/core/Exception.h"
#include "native/core/NUniqueHandle.h"
#include "native/registry/NRegistryKey.h"
#include "native/text/Utf8.h"

#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <functional>

using Tavrin::Native::Exception;
using Tavrin::Native::NRegistryKey;

namespace {

constexpr std::size_t MaxStateLength = 64;

[[noreturn]] void Fail(unsigned long error, const std::string& text) {
  throw Exception(static_cast<long>(HRESULT_FROM_WIN32(error)), FromUtf8(text).c_str());
}

// Holds the machine-wide mutex that makes the first ids one at a time, so that two first runs
// at once do not each make and use their own. A mutex that cannot be had (another user's session
// made it and this one may not open it) is done without: such a run cannot write the key anyway.
class IdentityLock {
public:
  IdentityLock() : mutex(CreateMutexW(nullptr, FALSE, L"Global\\TavrinInventoryIdentity")) {
    if (mutex)
      held = WaitForSingleObject(mutex.Get(), 10000) != WAIT_TIMEOUT;
  }
  ~IdentityLock() {
    if (held)
      ReleaseMutex(mutex.Get());
  }
  IdentityLock(const IdentityLock&) = delete;
  IdentityLock& operator=(const IdentityLock&) = delete;

private:
  Tavrin::Native::NKernelHandle mutex;
  bool held = false;
};

// The kept value when it is there and of the right shape; empty text when it is missing. Throws
// when it is there but is no id.
std::wstring KeptValue(const NRegistryKey& key, const wchar_t* name, const char* what,
                       const std::function<bool(const std::wstring&)>& isValid) {
  const KeyText value = ReadKeyText(key, name, false, MaxStateLength);
  if (value.result == KeyText::Result::Missing)
    return std::wstring();
  std::string problem = KeyTextProblem(value, MaxStateLength);
  if (value.result == KeyText::Result::Text) {
    if (isValid(value.text))
      return value.text;
    problem = "is no " + std::string(what) + ": \"" + ToUtf8(value.text) + "\"";
  }
  Fail(ERROR_INVALID_DATA, "the kept value " + ValueFullName(name) + " " + problem +
                               "; it is left as it is (a new one makes a new computer on the server): "
                               "delete the value to have a new one made");
}

// The kept value, or a new one made, written and read back, one run at a time.
std::string KeptOrMade(const wchar_t* name, const char* what,
                       const std::function<bool(const std::wstring&)>& isValid,
                       const std::function<std::wstring()>& make) {
  {
    const NRegistryKey key = OpenMachineKey(KEY_QUERY_VALUE);
    const std::wstring kept = KeptValue(key, name, what, isValid);
    if (!kept.empty())
      return ToUtf8(kept);
  }
  const IdentityLock lock;
  NRegistryKey key(NRegistryKey::Create(HKEY_LOCAL_MACHINE, MachineKeyPath,
                                        KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, 0,
                                        nullptr, nullptr));
  if (!key.IsOpen()) {
    const DWORD error = GetLastError();
    Fail(error, "the " + std::string(what) + " cannot be kept: " + ToUtf8(MachineKeyFullName) +
                    " cannot be written (Windows error " + std::to_string(error) +
                    "); run once as an administrator or as SYSTEM to have it made");
  }
  // Another run may have made it meanwhile.
  const std::wstring kept = KeptValue(key, name, what, isValid);
  if (!kept.empty())
    return ToUtf8(kept);
  const std::wstring made = make();
  if (!key.SetString(name, made.c_str()))
    Fail(static_cast<unsigned long>(key.LastError()), "the " + std::string(what) + " cannot be kept in " +
                                                          ValueFullName(name) + " (Windows error " +
                                                          std::to_string(key.LastError()) + ")");
  return ToUtf8(made);
}

std::wstring HostName() {
  wchar_t name[256];
  DWORD size = 256;
  if (!GetComputerNameExW(ComputerNamePhysicalDnsHostname, name, &size) || size == 0) {
    const DWORD error = GetLastError();
    Fail(error, "the computer's name cannot be read (Windows error " + std::to_string(error) + ")");
  }
  return std::wstring(name, size);
}

std::wstring NewDeviceIdTime() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return DeviceIdTimeText(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

std::wstring NewAgentId() {
  GUID guid;
  const HRESULT result = CoCreateGuid(&guid);
  if (FAILED(result))
    throw Exception(result, L"a GLPI agent id cannot be made (CoCreateGuid failed)");
  wchar_t text[40];
  swprintf(text, 40, L"%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2, guid.Data3,
           guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
           guid.Data4[6], guid.Data4[7]);
  return text;
}

} // namespace

std::string MachineDeviceId() {
  const std::wstring host = HostName();
  const std::string time = KeptOrMade(DeviceIdTimeValue, "device id time", IsDeviceIdTime, NewDeviceIdTime);
  return ToUtf8(DeviceId(host, FromUtf8(time)));
}

std::string MachineAgentId() { return KeptOrMade(AgentIdValue, "GLPI agent id", IsAgentId, NewAgentId); }
