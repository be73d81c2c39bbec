#include "native/setup/NDiDevice.h"

#include "native/core/Exception.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/setup/SetupApi.h"
#include "native/setup/SetupApiError.h"
#include "native/text/StringList.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace Tavrin {
namespace Native {

namespace {

// The value's text up to its first terminator, never past its data: a text without terminator
// ends with its last whole character. Values that are not text give empty text.
std::wstring FirstString(const NRegistryValue& value) {
  if (!IsStringType(value) && !IsMultiString(value))
    return std::wstring();
  const wchar_t* cursor = nullptr;
  std::size_t length = 0;
  const wchar_t* text = NextString(value, cursor, &length);
  return text ? std::wstring(text, length) : std::wstring();
}

// A string value of an opened key (or of none: INVALID_HANDLE_VALUE), which is closed afterwards.
std::wstring ReadKeyValue(HKEY opened, const wchar_t* valueName) {
  if (opened == INVALID_HANDLE_VALUE || !opened)
    return std::wstring();
  NRegistryKey key(opened);
  NRegistryValue value;
  if (!key.QueryValue(valueName, value))
    return std::wstring();
  return FirstString(value);
}

// Several strings in a REG_SZ property: the first terminator comes before the end, and the data
// end with two zero characters.
bool HoldsSeveralStrings(const NRegistryValue& value) {
  const wchar_t* text = reinterpret_cast<const wchar_t*>(value.Data());
  const std::size_t characters = value.Size() / sizeof(wchar_t);
  if (!text || characters < 2)
    return false;
  const std::size_t firstBytes = (wcsnlen(text, characters) + 1) * sizeof(wchar_t);
  return firstBytes < value.Size() && text[characters - 1] == L'\0' && text[characters - 2] == L'\0';
}

} // namespace

NDiDevice::NDiDevice(NDiDevices* owner) : data{}, owner(owner) { data.cbSize = sizeof(data); }

std::wstring NDiDevice::InstanceId() {
  const SetupApiTable& api = SetupApi();
  DWORD required = 0;
  api.SetupDiGetDeviceInstanceIdW(SetHandle(), &data, nullptr, 0, &required);
  if (required == 0)
    return std::wstring();
  std::wstring id(required, L'\0');
  SetLastError(ERROR_SUCCESS);
  if (!api.SetupDiGetDeviceInstanceIdW(SetHandle(), &data, &id[0], required, nullptr))
    ThrowLastSetupApiError();
  id.resize(wcsnlen(id.c_str(), id.size()));
  return id;
}

bool NDiDevice::Remove() {
  SetLastError(ERROR_SUCCESS);
  if (!SetupApi().SetupDiDeleteDeviceInfo(SetHandle(), &data))
    ThrowLastSetupApiError();
  return true;
}

HKEY NDiDevice::OpenDeviceKey(REGSAM access, DWORD scope, DWORD hardwareProfile) {
  return SetupApi().SetupDiOpenDevRegKey(SetHandle(), &data, scope, hardwareProfile, DIREG_DEV, access);
}

HKEY NDiDevice::OpenDriverKey(REGSAM access, DWORD scope, DWORD hardwareProfile) {
  SetLastError(ERROR_SUCCESS);
  HKEY key = SetupApi().SetupDiOpenDevRegKey(SetHandle(), &data, scope, hardwareProfile, DIREG_DRV, access);
  if (key == INVALID_HANDLE_VALUE)
    ThrowLastSetupApiError();
  return key;
}

std::wstring NDiDevice::ReadDeviceKeyValue(const wchar_t* valueName, DWORD scope, DWORD hardwareProfile) {
  return ReadKeyValue(OpenDeviceKey(KEY_QUERY_VALUE, scope, hardwareProfile), valueName);
}

std::wstring NDiDevice::ReadDriverKeyValue(const wchar_t* valueName, DWORD scope, DWORD hardwareProfile) {
  return ReadKeyValue(OpenDriverKey(KEY_QUERY_VALUE, scope, hardwareProfile), valueName);
}

bool NDiDevice::GetProperty(DWORD property, NRegistryValue& value) {
  const SetupApiTable& api = SetupApi();
  DWORD type = REG_NONE;
  DWORD required = 0;
  api.SetupDiGetDeviceRegistryPropertyW(SetHandle(), &data, property, &type, nullptr, 0, &required);
  if (required == 0)
    return false;
  // Read into a value of our own: the caller's value changes only when the second read succeeds,
  // and then holds exactly the bytes that read wrote (the property may have changed meanwhile; a
  // property left with no bytes counts as missing, as it does for the first read).
  NRegistryValue read;
  if (!read.Allocate(required))
    return false;
  DWORD written = required;
  if (!api.SetupDiGetDeviceRegistryPropertyW(SetHandle(), &data, property, &type, read.Data(), required,
                                             &written) ||
      written == 0)
    return false;
  read.SetType(type);
  if (written < required) {
    NRegistryValue shorter;
    shorter.Assign(type, read.Data(), written);
    read = std::move(shorter);
  }
  if (type == REG_SZ && HoldsSeveralStrings(read))
    read.SetType(REG_MULTI_SZ);
  value = std::move(read);
  return true;
}

std::wstring NDiDevice::GetPropertyString(DWORD property) {
  NRegistryValue value;
  if (!GetProperty(property, value))
    return std::wstring();
  return FirstString(value);
}

DWORD NDiDevice::GetPropertyDword(DWORD property) {
  NRegistryValue value;
  if (!GetProperty(property, value))
    return 0;
  return value.GetDword();
}

bool NDiDevice::HardwareIds(std::vector<std::wstring>& ids) {
  NRegistryValue value;
  if (!GetProperty(SPDRP_HARDWAREID, value))
    return false;
  return ToStringList(value, ids) != 0;
}

bool NDiDevice::SetProperty(DWORD property, const NRegistryValue& value) {
  return SetupApi().SetupDiSetDeviceRegistryPropertyW(SetHandle(), &data, property, value.Data(),
                                                      value.Size()) != FALSE;
}

bool NDiDevice::SetPropertyString(DWORD property, const wchar_t* text) {
  NRegistryValue value;
  value.SetStringValue(text);
  return SetProperty(property, value);
}

bool NDiDevice::SetPropertyDword(DWORD property, DWORD number) {
  NRegistryValue value;
  value.SetDword(number, false);
  return SetProperty(property, value);
}

} // namespace Native
} // namespace Tavrin
