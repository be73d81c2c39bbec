#include "native/facts/DisplayOutputFacts.h"

#include "native/facts/Display.h"

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

// Far more adapters, and monitors of one adapter, than a machine has: a list that runs on past
// them is not the system's.
constexpr DWORD MaxListed = 256;

// The text of a fixed field, up to its terminator or its end.
template <std::size_t Size> std::wstring FieldText(const wchar_t (&field)[Size]) {
  return std::wstring(field, wcsnlen(field, Size));
}

DISPLAY_DEVICEW EmptyDisplayDevice() {
  DISPLAY_DEVICEW record{};
  record.cb = sizeof record;
  return record;
}

// The output's place and size, from the settings the provider reads too.
void ReadPlacement(const wchar_t* adapter, DisplayOutputFacts& output) {
  DEVMODEW settings;
  if (!ReadDisplaySettings(adapter, settings))
    return;
  if (settings.dmFields & DM_POSITION) {
    output.left = settings.dmPosition.x;
    output.top = settings.dmPosition.y;
  }
  if (settings.dmFields & DM_PELSWIDTH)
    output.width = settings.dmPelsWidth;
  if (settings.dmFields & DM_PELSHEIGHT)
    output.height = settings.dmPelsHeight;
}

// The interface path of the first active monitor listed below the adapter.
std::optional<std::wstring> ActiveMonitorInterface(const wchar_t* adapter) {
  for (DWORD index = 0; index < MaxListed; ++index) {
    DISPLAY_DEVICEW monitor = EmptyDisplayDevice();
    if (!Display().EnumDisplayDevicesW(adapter, index, &monitor, EDD_GET_DEVICE_INTERFACE_NAME))
      break;
    if ((monitor.StateFlags & DISPLAY_DEVICE_ACTIVE) == 0)
      continue;
    std::wstring path = FieldText(monitor.DeviceID);
    if (path.empty())
      return std::nullopt;
    return path;
  }
  return std::nullopt;
}

} // namespace

std::vector<DisplayOutputFacts> ReadDisplayOutputs() {
  std::vector<DisplayOutputFacts> outputs;
  for (DWORD index = 0; index < MaxListed; ++index) {
    DISPLAY_DEVICEW adapter = EmptyDisplayDevice();
    if (!Display().EnumDisplayDevicesW(nullptr, index, &adapter, 0))
      break;
    if ((adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) != 0 ||
        (adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0)
      continue;
    DisplayOutputFacts output;
    output.adapterName = FieldText(adapter.DeviceName);
    ReadPlacement(output.adapterName.c_str(), output);
    output.monitorInterface = ActiveMonitorInterface(output.adapterName.c_str());
    outputs.push_back(std::move(output));
  }
  return outputs;
}

std::optional<std::wstring> InstanceIdOfInterfacePath(const std::wstring& path) {
  const std::wstring prefix = L"\\\\?\\";
  if (path.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  // Neither the id nor the class holds a backslash: the first one after the prefix begins the
  // reference string.
  const std::size_t referenceAt = path.find(L'\\', prefix.size());
  std::wstring id = path.substr(
      prefix.size(), referenceAt == std::wstring::npos ? std::wstring::npos : referenceAt - prefix.size());
  // "#{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" at the end: the interface class.
  constexpr std::size_t ClassLength = 38;
  if (id.size() <= ClassLength + 1 || id[id.size() - ClassLength - 1] != L'#' ||
      id[id.size() - ClassLength] != L'{' || id.back() != L'}')
    return std::nullopt;
  id.resize(id.size() - ClassLength - 1);
  // Enumerator, device and instance: at least three parts, none empty.
  std::size_t parts = 1;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (id[i] != L'#')
      continue;
    if (i == 0 || id[i - 1] == L'\\' || i + 1 == id.size())
      return std::nullopt;
    id[i] = L'\\';
    ++parts;
  }
  if (parts < 3)
    return std::nullopt;
  return id;
}

} // namespace Native
} // namespace Tavrin
