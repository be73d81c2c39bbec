#include "native/setup/NDiInterface.h"

#include "native/core/Exception.h"
#include "native/hardware/NGuid.h"
#include "native/registry/NRegistryKey.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/SetupApi.h"
#include "native/setup/SetupApiError.h"
#include "native/system/OSVersionRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Tavrin {
namespace Native {

namespace {
const wchar_t DeviceClassesKeyPath[] = L"System\\CurrentControlSet\\Control\\DeviceClasses";
const wchar_t DeviceInstanceValue[] = L"DeviceInstance";
// The fixed part of the detail record: its size field and the path's first character.
constexpr DWORD DetailFixedSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
constexpr DWORD DevicePathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
// The largest record: the size field and a device path of the longest counted string the platform
// names objects by (32767 characters), with its terminator.
constexpr DWORD DetailMaxSize = DevicePathOffset + 32768 * sizeof(wchar_t);

// A size some record can have: the fixed part at least, whole characters, no longer than a path
// can be.
bool IsDetailSize(DWORD size) {
  return size >= DetailFixedSize && size <= DetailMaxSize && (size - DevicePathOffset) % sizeof(wchar_t) == 0;
}
} // namespace

NDiInterface::NDiInterface(NDiDevices* owner) : data{}, owner(owner) { data.cbSize = sizeof(data); }

NDiInterface::~NDiInterface() = default;

NRefPtr<NDiInterfaceDetail> NDiInterface::Detail() const {
  NRefPtr<NDiInterfaceDetail> detail(new NDiInterfaceDetail(*this));
  return detail->IsValid() ? detail : NRefPtr<NDiInterfaceDetail>();
}

NRefPtr<NDiInterface> NDiInterface::Alias(const GUID* aliasClass) {
  NRefPtr<NDiInterface> alias(new NDiInterface(owner.Get()));
  if (!SetupApi().SetupDiGetDeviceInterfaceAlias(owner->Handle(), &data, aliasClass, alias->Data()))
    return NRefPtr<NDiInterface>();
  return alias;
}

std::wstring NDiInterface::KeyPath(const wchar_t* devicePath, const GUID& interfaceClass, bool isWinNT) {
  std::wstring path = devicePath ? devicePath : L"";
  if (isWinNT) {
    const std::size_t last = path.rfind(L'\\');
    if (last != std::wstring::npos && last > 3)
      path.erase(last);
  }
  std::replace(path.begin(), path.end(), L'\\', L'#');
  return std::wstring(DeviceClassesKeyPath) + L'\\' + GuidText(interfaceClass) + L'\\' + path;
}

HKEY NDiInterface::OpenInterfaceKey(REGSAM access) const {
  NRefPtr<NDiInterfaceDetail> detail = Detail();
  if (detail.IsNull())
    return NRegistryKey::NoKey;
  const std::wstring key = KeyPath(detail->DevicePath(), data.InterfaceClassGuid, OSVersion().IsWinNT);
  return NRegistryKey::Open(HKEY_LOCAL_MACHINE, key.c_str(), access);
}

NRefPtr<NDiDevice> NDiInterface::Device() {
  const NRegistryKey key(OpenInterfaceKey(KEY_QUERY_VALUE));
  const std::wstring instanceId = key.GetString(DeviceInstanceValue);
  if (instanceId.empty())
    return NRefPtr<NDiDevice>();
  return owner->OpenDevice(instanceId.c_str(), 0, nullptr);
}

bool NDiInterface::Remove() {
  return SetupApi().SetupDiDeleteDeviceInterfaceData(owner->Handle(), &data) != FALSE;
}

NDiInterfaceDetail::NDiInterfaceDetail(const NDiInterface& source) {
  const SetupApiTable& api = SetupApi();
  const HDEVINFO set = source.Owner()->Handle();
  alignas(8) SP_DEVICE_INTERFACE_DATA data = *source.Data();
  DWORD required = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  if (!api.SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &required, nullptr) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    ThrowLastSetupApiError();
  // The size comes from the platform: one that no record has is not trusted with an allocation.
  if (!IsDetailSize(required))
    ThrowSetupApiError(ERROR_INVALID_DATA);

  std::unique_ptr<unsigned char[]> record(new unsigned char[required + sizeof(wchar_t)]());
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(record.get());
  detail->cbSize = DetailFixedSize;
  SetLastError(ERROR_SUCCESS);
  if (!api.SetupDiGetDeviceInterfaceDetailW(set, &data, detail, required, nullptr, nullptr))
    ThrowLastSetupApiError();
  buffer = std::move(record);
  detailData = detail;
}

NDiInterfaceDetail::~NDiInterfaceDetail() = default;

const wchar_t* NDiInterfaceDetail::DevicePath() const { return detailData ? detailData->DevicePath : L""; }

} // namespace Native
} // namespace Tavrin
