#pragma once
// One device interface of a Setup API device information set (its SP_DEVICE_INTERFACE_DATA),
// valid only in the set that it holds a counted reference to, and the detail record of an
// interface, whose main content is the device path.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"

#include <windows.h>

#include <setupapi.h>

#include <memory>
#include <string>

namespace Tavrin {
namespace Native {

class NDiDevice;
class NDiDevices;
class NDiInterfaceDetail;

class NDiInterface : public NRefCount {
public:
  explicit NDiInterface(NDiDevices* owner);
  ~NDiInterface() override;

  NDiDevices* Owner() const { return owner.Get(); }
  SP_DEVICE_INTERFACE_DATA* Data() { return &data; }
  const SP_DEVICE_INTERFACE_DATA* Data() const { return &data; }

  // A new detail record of the interface. Throws SetupApiException when it cannot be read.
  NRefPtr<NDiInterfaceDetail> Detail() const;
  // The interface of the same device in another interface class, as a new element of the set;
  // null when there is none.
  NRefPtr<NDiInterface> Alias(const GUID* aliasClass);
  // The interface's key in the registry's device-class tree (see KeyPath), or
  // NRegistryKey::NoKey when it cannot be opened. The caller closes the key. Throws
  // SetupApiException when the interface's detail (its path) cannot be read.
  HKEY OpenInterfaceKey(REGSAM access) const;
  // The device that exposes the interface, as its key's DeviceInstance value names it, opened
  // into the set; null when the key or the value is missing. Throws SetupApiException when the
  // named device cannot be opened.
  NRefPtr<NDiDevice> Device();
  // Takes the interface element out of its set; false when the platform refuses.
  bool Remove();

  // The key of an interface below HKEY_LOCAL_MACHINE: the device-class tree, the interface class
  // in braces, then the device path with every backslash made "#". On the NT family a reference
  // string (the part after a last backslash that lies beyond the path's first four characters)
  // is cut off first.
  static std::wstring KeyPath(const wchar_t* devicePath, const GUID& interfaceClass, bool isWinNT);

private:
  alignas(8) SP_DEVICE_INTERFACE_DATA data; // on its natural boundary: the platform packs the record
  NRefPtr<NDiDevices> owner;
};

class NDiInterfaceDetail : public NRefCount {
public:
  // Reads the detail record of the interface. Throws SetupApiException when it cannot be read, and
  // with ERROR_INVALID_DATA, before anything is allocated, when the platform names a size no record
  // has (less than the fixed part, half a character, more than the longest path).
  explicit NDiInterfaceDetail(const NDiInterface& source);
  ~NDiInterfaceDetail() override;

  bool IsValid() const { return detailData != nullptr; }
  // The device path; empty text when the object holds no record.
  const wchar_t* DevicePath() const;

private:
  // The record as the platform wrote it, followed by one zero character of our own, so the path
  // ends inside the buffer whatever the platform wrote.
  std::unique_ptr<unsigned char[]> buffer;
  SP_DEVICE_INTERFACE_DETAIL_DATA_W* detailData = nullptr;
};

} // namespace Native
} // namespace Tavrin
