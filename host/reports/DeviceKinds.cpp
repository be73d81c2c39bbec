/*
 * Holds the tables of setup classes and their OCS type words. It also holds the matching tests,
 * which compare class names and instance id prefixes without regard to case.
 */
#include "host/reports/DeviceKinds.h"

#include <cwchar>

const std::array<DeviceKind, 2> InputKinds = {{{L"Keyboard", "Keyboard"}, {L"Mouse", "Pointing"}}};

const std::array<DeviceKind, 6> ControllerKinds = {{{L"HDC", "IDE"},
                                                    {L"SCSIAdapter", "SCSI"},
                                                    {L"USB", "USB"},
                                                    {L"1394", "1394"},
                                                    {L"SDHost", "SD host"},
                                                    {L"PCMCIA", "PCMCIA"}}};

bool IsOfClass(const DeviceInfo& device, const wchar_t* setupClass) {
  return _wcsicmp(device.ClassName().Str().c_str(), setupClass) == 0;
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  // The comparison runs for the prefix's own length. A shorter text reaches its terminator first
  // and does not match.
  return _wcsnicmp(text.c_str(), prefix, std::wcslen(prefix)) == 0;
}

// Hubs and controllers have instance ids without "VID_", so they fail this test.
bool IsUsbDevice(const DeviceInfo& device) {
  return StartsWithNoCase(device.InstanceId().Str(), L"USB\\VID_");
}
