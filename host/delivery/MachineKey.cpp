/*
 * Defines the key's path and value names and reads one text value of the key into a KeyText.
 * ReadKeyText queries the value, checks its type, cuts the text at the first terminator and
 * measures it, then expands a REG_EXPAND_SZ and measures it again. Each refusal leaves a Result
 * that KeyTextProblem turns into the end of a message, using TypeName for the type's name. A key
 * that is not open reads as Missing, so a caller can pass whatever OpenMachineKey gave without
 * checking it first.
 */
#include "host/delivery/MachineKey.h"

#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/text/Utf8.h"
#include "native/text/ValueText.h"

#include <windows.h>

const wchar_t* const MachineKeyPath = L"SOFTWARE\\Tavrin\\Inventory";
const wchar_t* const MachineKeyFullName = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrin\\Inventory";
const wchar_t* const ServerValue = L"Server";
const wchar_t* const FormatValue = L"Format";
const wchar_t* const OutboxValue = L"Outbox";
const wchar_t* const DeviceIdTimeValue = L"DeviceIdTime";
const wchar_t* const AgentIdValue = L"AgentId";

using Tavrin::Native::NRegistryKey;
using Tavrin::Native::NRegistryValue;

std::string ValueFullName(const wchar_t* name) {
  return ToUtf8(std::wstring(MachineKeyFullName) + L"\\" + name);
}

NRegistryKey OpenMachineKey(unsigned long access) {
  // The 64-bit view flag is added to whatever access is asked, so no caller can open the 32-bit
  // view through this function.
  return NRegistryKey(HKEY_LOCAL_MACHINE, MachineKeyPath, access | KEY_WOW64_64KEY);
}

namespace {

// Null for a type not listed here, so that KeyTextProblem prints the number instead.
const char* TypeName(unsigned long type) {
  switch (type) {
  case REG_NONE:
    return "REG_NONE";
  case REG_SZ:
    return "REG_SZ";
  case REG_EXPAND_SZ:
    return "REG_EXPAND_SZ";
  case REG_BINARY:
    return "REG_BINARY";
  case REG_DWORD:
    return "REG_DWORD";
  case REG_DWORD_BIG_ENDIAN:
    return "REG_DWORD_BIG_ENDIAN";
  case REG_LINK:
    return "REG_LINK";
  case REG_MULTI_SZ:
    return "REG_MULTI_SZ";
  case REG_QWORD:
    return "REG_QWORD";
  default:
    return nullptr;
  }
}

} // namespace

KeyText ReadKeyText(const NRegistryKey& key, const wchar_t* name, bool expandable, std::size_t maxLength) {
  KeyText read;
  if (!key.IsOpen())
    return read;
  NRegistryValue value;
  // A value that does not exist stays Missing with no error; any other failed query keeps its
  // error for the message.
  if (!key.QueryValue(name, value)) {
    if (key.LastError() != ERROR_FILE_NOT_FOUND) {
      read.result = KeyText::Result::Unreadable;
      read.error = static_cast<unsigned long>(key.LastError());
    }
    return read;
  }
  read.type = value.Type();
  // REG_EXPAND_SZ passes only when expandable is set; REG_MULTI_SZ and every other type are
  // refused, even those that hold text.
  if (read.type != REG_SZ && !(expandable && read.type == REG_EXPAND_SZ)) {
    read.result = KeyText::Result::WrongType;
    return read;
  }
  // The characters up to the first terminator; all of them when there is none.
  std::wstring text = Tavrin::Native::ToText(value, false);
  // Measured before expansion too, so an over-long stored text is refused without being expanded.
  if (text.size() > maxLength) {
    read.result = KeyText::Result::TooLong;
    return read;
  }
  if (read.type == REG_EXPAND_SZ) {
    // At most 32767 characters come out of an expansion.
    std::wstring expanded(32768, L'\0');
    // The return counts the terminating null; a return larger than the buffer is the size the
    // expansion would need, so it is taken as ERROR_INSUFFICIENT_BUFFER and nothing is read from
    // the buffer.
    const DWORD length =
        ExpandEnvironmentStringsW(text.c_str(), &expanded[0], static_cast<DWORD>(expanded.size()));
    if (length == 0 || length > expanded.size()) {
      read.result = KeyText::Result::Unreadable;
      read.error = length == 0 ? GetLastError() : static_cast<unsigned long>(ERROR_INSUFFICIENT_BUFFER);
      return read;
    }
    // Drops the terminator from the count: an expansion to "C:\Out" returns 7 and leaves 6
    // characters.
    expanded.resize(length - 1);
    if (expanded.size() > maxLength) {
      read.result = KeyText::Result::TooLong;
      return read;
    }
    text = expanded;
  }
  read.result = KeyText::Result::Text;
  read.text = text;
  return read;
}

// The number in the TooLong text is the maxLength given here, since the KeyText does not keep the
// one ReadKeyText was given.
std::string KeyTextProblem(const KeyText& value, std::size_t maxLength) {
  switch (value.result) {
  case KeyText::Result::WrongType: {
    const char* type = TypeName(value.type);
    // A type TypeName does not know, such as 20, reads "is of type 20, not text".
    return std::string("is of type ") + (type ? type : std::to_string(value.type)) + ", not text";
  }
  case KeyText::Result::TooLong:
    return "is longer than " + std::to_string(maxLength) + " characters";
  case KeyText::Result::Unreadable:
    return "cannot be read (Windows error " + std::to_string(value.error) + ")";
  case KeyText::Result::Missing:
  case KeyText::Result::Text:
    break;
  }
  return std::string();
}
