#pragma once
// The host's own key in the machine's registry, HKEY_LOCAL_MACHINE\SOFTWARE\Tavrin\Inventory, and
// the reading of its text values. The key is always opened in the 64-bit view of the registry
// (KEY_WOW64_64KEY; on 32-bit Windows the flag means nothing): an administrator's reg.exe, a
// .reg file and Group Policy Preferences write there on 64-bit Windows, while a 32-bit program
// would otherwise be sent to SOFTWARE\WOW6432Node.
//
// Policy values, set by the administrator and only read by the host (the command line wins):
//   Server  REG_SZ or REG_EXPAND_SZ  the server's URL
//   Format  REG_SZ                   ocs or glpi
//   Outbox  REG_SZ or REG_EXPAND_SZ  the outbox folder
// State values, written by the host on its first run with a server and read afterwards:
//   DeviceIdTime  REG_SZ  YYYY-MM-DD-HH-MM-SS, the time part of the device id
//   AgentId       REG_SZ  the GLPI agent id, a UUID in lower case

#include <string>

namespace Tavrin {
namespace Native {
class NRegistryKey;
}
} // namespace Tavrin

extern const wchar_t* const MachineKeyPath;     // SOFTWARE\Tavrin\Inventory
extern const wchar_t* const MachineKeyFullName; // HKEY_LOCAL_MACHINE\SOFTWARE\Tavrin\Inventory
extern const wchar_t* const ServerValue;
extern const wchar_t* const FormatValue;
extern const wchar_t* const OutboxValue;
extern const wchar_t* const DeviceIdTimeValue;
extern const wchar_t* const AgentIdValue;

// The value's full name, for messages: "HKEY_LOCAL_MACHINE\SOFTWARE\Tavrin\Inventory\Server".
std::string ValueFullName(const wchar_t* name);

// Opens the key in the 64-bit view with the access asked (KEY_WOW64_64KEY is added). A key that
// does not open holds no key; its LastError says why.
Tavrin::Native::NRegistryKey OpenMachineKey(unsigned long access);

// A text value of the key, read whole and checked.
struct KeyText {
  enum class Result { Missing, Text, WrongType, TooLong, Unreadable };
  Result result = Result::Missing;
  std::wstring text;       // Text: the characters up to the first terminator (all when there is none)
  unsigned long type = 0;  // the value's type, as stored
  unsigned long error = 0; // Unreadable: the Windows error
};

// Reads a REG_SZ value, or also a REG_EXPAND_SZ value (expanded) when expandable is set. A text
// longer than maxLength characters (before or after expansion) is TooLong; any other type is
// WrongType; a key that is not open reads as Missing.
KeyText ReadKeyText(const Tavrin::Native::NRegistryKey& key, const wchar_t* name, bool expandable,
                    std::size_t maxLength);

// Why a value is refused, for messages: "is of type REG_DWORD, not text", "is longer than 2048
// characters", "cannot be read (Windows error 5)". Empty for Missing and Text.
std::string KeyTextProblem(const KeyText& value, std::size_t maxLength);
