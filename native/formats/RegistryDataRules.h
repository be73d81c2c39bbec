#pragma once
// What registry data of the uninstall entries means once a reader has it: the install date and the
// estimated size. The reader passes the value's type and bytes as RegQueryValueExW gives them, so
// that every type and size a hostile or careless installer writes gets its answer here, in one
// place, and the reader stays thin.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin {
namespace Native {

// The registry's value types these rules tell apart (REG_SZ, REG_EXPAND_SZ and REG_DWORD of
// winnt.h, which this platform-free code cannot include).
constexpr std::uint32_t RegistryTypeSz = 1;
constexpr std::uint32_t RegistryTypeExpandSz = 2;
constexpr std::uint32_t RegistryTypeDword = 4;

// An uninstall entry's InstallDate, "YYYYMMDD", as "YYYY-MM-DD": exactly eight digits that name a
// day that exists in a plausible year (native/formats/CalendarDate.h). Anything else is unavailable,
// never guessed at: "2013-30-10", "0", "", "yesterday", "20131030 " with its blank, nine digits,
// 20130230.
std::optional<std::string> InstallDateText(const std::wstring& text);

// The same from the value's type and bytes: REG_SZ or REG_EXPAND_SZ, UTF-16 little endian, up to
// the first NUL or the end of the data (the registry does not promise the terminator; an odd last
// byte, half a character, is left out). Other types are unavailable.
std::optional<std::string> InstallDateText(std::uint32_t type, const std::uint8_t* data, std::size_t size);

// An uninstall entry's EstimatedSize, kilobytes in a REG_DWORD, as bytes: at most
// 4 294 967 295 * 1024, which 64 bits hold. Any other type or size (a number written as text, a
// REG_QWORD, a REG_DWORD of other than 4 bytes) is unavailable. 0 stays 0: it is what the entry
// says, not a guess.
std::optional<std::uint64_t> EstimatedSizeBytes(std::uint32_t type, const std::uint8_t* data,
                                                std::size_t size);

} // namespace Native
} // namespace Tavrin
