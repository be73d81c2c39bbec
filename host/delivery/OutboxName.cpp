/*
 * Builds and parses the outbox's file names. OutboxFileName prints the stamp, the process id and
 * the format's name at fixed widths, and ReadOutboxFileName takes a name apart at those same fixed
 * positions, accepting only lower-case digits and an exact format name. A name it accepts is thus
 * one OutboxFileName or PartialFileName could have made, which is what lets List tell the host's
 * files from all others.
 */
#include "host/delivery/OutboxName.h"

#include <cstdio>

namespace {

const std::wstring Prefix = L"report-";
const std::wstring PartialEnding = L".partial";

// count lower-case hexadecimal digits at text[at]; false when any is not one.
bool ReadHex(const std::wstring& text, std::size_t at, std::size_t count, std::uint64_t& number) {
  // A field running past the end fails; 16 digits fill the 64-bit number exactly, so no count used
  // here can overflow it.
  if (at + count > text.size())
    return false;
  number = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const wchar_t c = text[i];
    unsigned digit = 0;
    if (c >= L'0' && c <= L'9')
      digit = static_cast<unsigned>(c - L'0');
    else if (c >= L'a' && c <= L'f')
      digit = static_cast<unsigned>(c - L'a' + 10);
    else
      return false;
    number = number * 16 + digit;
  }
  return true;
}

} // namespace

std::wstring OutboxFileName(const OutboxName& name) {
  wchar_t numbers[40];
  // The 64-bit stamp is printed as two 8-digit halves with leading zeros, so a stamp of 0x1f gives
  // "000000000000001f" and every name has one width and sorts by time.
  swprintf(numbers, 40, L"%08lx%08lx-%08lx", static_cast<unsigned long>(name.stamp >> 32),
           static_cast<unsigned long>(name.stamp & 0xFFFFFFFFu), static_cast<unsigned long>(name.process));
  std::string format = FormatName(name.format);
  // The format name is widened byte by byte, which keeps ASCII names as they are.
  return Prefix + numbers + L"." + std::wstring(format.begin(), format.end());
}

std::wstring PartialFileName(const OutboxName& name) { return OutboxFileName(name) + PartialEnding; }

OutboxEntry ReadOutboxFileName(const std::wstring& fileName, OutboxName& name) {
  std::wstring text = fileName;
  bool partial = false;
  // Only a name longer than ".partial" can end with it, so ".partial" alone is left whole and
  // found foreign.
  if (text.size() > PartialEnding.size() &&
      text.compare(text.size() - PartialEnding.size(), PartialEnding.size(), PartialEnding) == 0) {
    partial = true;
    text.resize(text.size() - PartialEnding.size());
  }
  // report-SSSSSSSSSSSSSSSS-PPPPPPPP.format
  const std::size_t stampAt = Prefix.size(), processAt = stampAt + 17, formatAt = processAt + 9;
  std::uint64_t stamp = 0, process = 0;
  if (text.compare(0, Prefix.size(), Prefix) != 0 || !ReadHex(text, stampAt, 16, stamp) ||
      text.size() <= formatAt || text[processAt - 1] != L'-' || !ReadHex(text, processAt, 8, process) ||
      text[formatAt - 1] != L'.')
    return OutboxEntry::Foreign;
  const std::wstring formatText = text.substr(formatAt);
  // The format must equal one of the two names exactly: "OCS" or "ocs.bak" is foreign.
  for (FleetFormat format : {FleetFormat::Ocs, FleetFormat::Glpi}) {
    const std::string formatName = FormatName(format);
    if (formatText == std::wstring(formatName.begin(), formatName.end())) {
      name = {stamp, static_cast<std::uint32_t>(process), format};
      return partial ? OutboxEntry::Partial : OutboxEntry::Kept;
    }
  }
  return OutboxEntry::Foreign;
}
