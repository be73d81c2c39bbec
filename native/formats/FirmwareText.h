#pragma once
// Texts that firmware and devices store as bytes (SMBIOS strings, EDID descriptors), made safe to
// show: valid UTF-8 without control characters, trimmed, or unavailable.
//
// Every text the parsers of this folder give is UTF-8 in a std::string. wchar_t has 2 bytes on
// Windows and 4 on Linux, where these parsers are also built and fuzzed; UTF-8 is the same on both.
// A caller turns a text into the data model's wide text with FromUtf8 (native/text/Utf8.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin {
namespace Native {

// How the bytes are meant: SMBIOS strings are UTF-8 (plain ASCII in older tables, which is the
// same), EDID descriptor texts are printable ASCII.
enum class TextEncoding { Utf8, PrintableAscii };

// The bytes as text. Blanks (space, tab, line breaks) at either end are trimmed. Whatever the
// encoding does not allow becomes U+FFFD, never dropped, so a damaged serial number does not pass
// for a shorter, valid one: control characters (C0, DEL and, in UTF-8, C1), bytes outside ASCII
// for PrintableAscii, and in UTF-8 each maximal ill-formed part of a sequence (an overlong form, a
// surrogate, a code point past U+10FFFF, a cut-short sequence). A text with nothing else left (empty,
// blank, or only U+FFFD) is unavailable: on a virtual machine without firmware data the strings are
// blank, and a string of nothing but damage says nothing.
std::optional<std::string> FirmwareText(const std::uint8_t* bytes, std::size_t size, TextEncoding encoding);

} // namespace Native
} // namespace Tavrin
