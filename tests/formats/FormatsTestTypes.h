#pragma once
// The words the parsers' tests share: bytes as a test makes them, and a text that may be
// unavailable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

using Bytes = std::vector<std::uint8_t>;
using Text = std::optional<std::string>;
inline const Text Unavailable = std::nullopt;

} // namespace TestSupport
