#pragma once
// The published GUIDs of the well-known device setup classes, each stored once, and the tables
// built on them: the classes a class list is completed with, and the names of those classes the
// platform may be unable to give (typically because the class is not installed).

#include <guiddef.h>

#include <cstddef>

namespace Tavrin {
namespace Native {
namespace SetupClass {

extern const GUID Ieee1394;
extern const GUID Adapter;
extern const GUID ApmSupport;
extern const GUID Battery;
extern const GUID CdRom;
extern const GUID Computer; // the class of the root device node
extern const GUID Decoder;
extern const GUID DiskDrive;
extern const GUID Display;
extern const GUID Fdc;
extern const GUID FloppyDisk;
extern const GUID Gps;
extern const GUID Hdc;
extern const GUID HidClass;
extern const GUID Image;
extern const GUID Infrared;
extern const GUID Keyboard;
extern const GUID LegacyDriver;
extern const GUID Media;
extern const GUID MediumChanger;
extern const GUID Modem;
extern const GUID Monitor;
extern const GUID Mouse;
extern const GUID Mtd;
extern const GUID Multifunction;
extern const GUID MultiPortSerial;
extern const GUID Net;
extern const GUID NetClient;
extern const GUID NetService;
extern const GUID NetTrans;
extern const GUID NoDriver;
extern const GUID Pcmcia;
extern const GUID Ports;
extern const GUID Printer;
extern const GUID PrinterUpgrade;
extern const GUID ScsiAdapter;
extern const GUID SmartCardReader;
extern const GUID Sound;
extern const GUID System;
extern const GUID TapeDrive;
extern const GUID Unknown;
extern const GUID Usb;
extern const GUID Volume;

// The 43 classes above, in this order.
constexpr std::size_t WellKnownCount = 43;
extern const GUID* const WellKnown[WellKnownCount];

struct FallbackName {
  const GUID* classGuid;
  const wchar_t* name;
};
// ApmSupport, Battery, Computer, Decoder, FloppyDisk, LegacyDriver, MediumChanger,
// MultiPortSerial, PrinterUpgrade, SmartCardReader, Sound, TapeDrive and Volume, with the
// platform's own class names.
constexpr std::size_t FallbackNameCount = 13;
extern const FallbackName FallbackNames[FallbackNameCount];

} // namespace SetupClass
} // namespace Native
} // namespace Tavrin
