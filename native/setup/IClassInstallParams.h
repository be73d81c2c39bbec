#pragma once
// Class-installer parameter records as objects: each knows its platform record, the record's size
// and the installer function (DIF_ code) it is meant for, which is read back from the record's
// header. The objects are plain values made on the caller's stack for one call.

#include <windows.h>

#include <setupapi.h>

namespace Tavrin {
namespace Native {

class IClassInstallParams {
public:
  // The start of the platform record held by the object.
  virtual SP_CLASSINSTALL_HEADER* Header() const = 0;
  // The byte size of that record.
  virtual DWORD Size() const = 0;

protected:
  // Objects are never deleted through the interface.
  ~IClassInstallParams() = default;
};

// The record with its header filled: cbSize is the size of the header alone, as the platform
// wants it, and InstallFunction is the template's function.
template <class Record, DI_FUNCTION Function> struct NDiSetClassInstallParams : IClassInstallParams, Record {
  NDiSetClassInstallParams() : Record() {
    Record::ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    Record::ClassInstallHeader.InstallFunction = Function;
  }
  // The platform reads the record through this pointer; it is not changed by the calls that take
  // it, so handing it out of a const object is sound.
  SP_CLASSINSTALL_HEADER* Header() const override {
    return const_cast<SP_CLASSINSTALL_HEADER*>(&static_cast<const Record*>(this)->ClassInstallHeader);
  }
  DWORD Size() const override { return sizeof(Record); }
};

// DIF_REMOVE: remove the device globally (DI_REMOVEDEVICE_GLOBAL) or from one hardware profile.
struct NDiRemoveDeviceParams : NDiSetClassInstallParams<SP_REMOVEDEVICE_PARAMS, DIF_REMOVE> {
  NDiRemoveDeviceParams(DWORD scope, DWORD hardwareProfile) {
    Scope = scope;
    HwProfile = hardwareProfile;
  }
};

// DIF_PROPERTYCHANGE: enable, disable, start, stop (DICS_), globally or for one profile.
struct NDiPropertyChangeParams : NDiSetClassInstallParams<SP_PROPCHANGE_PARAMS, DIF_PROPERTYCHANGE> {
  NDiPropertyChangeParams(DWORD stateChange, DWORD scope, DWORD hardwareProfile) {
    StateChange = stateChange;
    Scope = scope;
    HwProfile = hardwareProfile;
  }
};

} // namespace Native
} // namespace Tavrin
