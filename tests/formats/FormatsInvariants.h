#pragma once
// What must hold of the parsers' results whatever bytes they were given. Each check returns the
// problems it found, one line each, or an empty text. The test program checks them on its tables and
// on the fuzz corpus under Wine; the fuzz targets (tests/fuzz/) stop on the first problem. Standard
// C++ only, so that both builds compile it.

#include "native/formats/CalendarDate.h"
#include "native/formats/Edid.h"
#include "native/formats/SmbiosTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace TestSupport {

// Problems of a text the parsers give: not valid UTF-8, a control character, a blank at either end,
// empty. `asciiOnly` also forbids every character but printable ASCII and U+FFFD.
std::string TextProblems(const std::string& text, bool asciiOnly = false);

std::string SmbiosProblems(const Tavrin::Native::SmbiosFacts& facts);
std::string EdidProblems(const Tavrin::Native::EdidFacts& facts);

// An ISO date of a plausible year, "YYYY-MM-DD".
std::string IsoDateProblems(const std::string& text);

// The moment's fields in their ranges, and the moment the same count of seconds, counted back
// by whole years and months (another way than the conversion's).
std::string UtcProblems(const Tavrin::Native::UtcDateTime& moment, std::uint32_t seconds);

// A size in bytes that a 32-bit count of kilobytes gives.
std::string SizeProblems(std::uint64_t bytes);

// The whole check of one input of a fuzz target: the parsers run on the bytes, then the checks
// above on what they give. SMBIOS: the bytes as GetSystemFirmwareTable('RSMB') returns them, and
// as an entry point. EDID: the bytes as a block. Registry: the first byte is the value's type (its
// low 4 bits), the rest its data, for the install date and the estimated size; the first four bytes
// of the data are also seconds since 1970.
std::string SmbiosInputProblems(const std::uint8_t* data, std::size_t size);
std::string EdidInputProblems(const std::uint8_t* data, std::size_t size);
std::string RegistryInputProblems(const std::uint8_t* data, std::size_t size);

} // namespace TestSupport
