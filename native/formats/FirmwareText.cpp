#include "native/formats/FirmwareText.h"

namespace Tavrin {
namespace Native {

namespace {

const char ReplacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

bool IsBlank(std::uint8_t byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

bool IsAsciiControl(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The number of bytes the well-formed UTF-8 sequence at bytes[0] takes, or, when it is ill-formed,
// 0 with `skip` set to the length of its maximal ill-formed part (at least 1), which becomes one
// U+FFFD. The ranges of the second byte exclude overlong forms (E0, F0), surrogates (ED) and code
// points past U+10FFFF (F4).
std::size_t SequenceLength(const std::uint8_t* bytes, std::size_t size, std::size_t& skip) {
  const std::uint8_t lead = bytes[0];
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    skip = 1;
    return 0;
  }
  std::size_t good = 1;
  if (good < size && bytes[good] >= low && bytes[good] <= high) {
    ++good;
    while (good < length && good < size && IsContinuation(bytes[good]))
      ++good;
  }
  if (good == length)
    return length;
  skip = good;
  return 0;
}

// A C1 control character (U+0080 to U+009F) is encoded as C2 80 to C2 9F.
bool IsC1Control(const std::uint8_t* sequence, std::size_t length) {
  return length == 2 && sequence[0] == 0xC2 && sequence[1] <= 0x9F;
}

} // namespace

std::optional<std::string> FirmwareText(const std::uint8_t* bytes, std::size_t size, TextEncoding encoding) {
  std::size_t begin = 0;
  std::size_t end = size;
  while (begin < end && IsBlank(bytes[begin]))
    ++begin;
  while (end > begin && IsBlank(bytes[end - 1]))
    --end;

  std::string text;
  bool hasCharacter = false;
  std::size_t at = begin;
  while (at < end) {
    const std::uint8_t byte = bytes[at];
    if (byte < 0x80 || encoding == TextEncoding::PrintableAscii) {
      if (byte < 0x80 && !IsAsciiControl(byte)) {
        text += static_cast<char>(byte);
        hasCharacter = true;
      } else {
        text += ReplacementCharacter;
      }
      ++at;
      continue;
    }
    std::size_t skip = 0;
    const std::size_t length = SequenceLength(bytes + at, end - at, skip);
    if (length == 0 || IsC1Control(bytes + at, length)) {
      text += ReplacementCharacter;
      at += length == 0 ? skip : length;
      continue;
    }
    text.append(reinterpret_cast<const char*>(bytes + at), length);
    hasCharacter = true;
    at += length;
  }
  if (!hasCharacter)
    return std::nullopt;
  return text;
}

} // namespace Native
} // namespace Tavrin
