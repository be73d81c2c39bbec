/*
 * Turns registry values into display text and handles the backslash escapes of quoted text. ToText
 * picks a formatter by value type and reads strings through NextString, so no data past the
 * value's size is read. Quote writes each character through EscapeChar, and UnescapeChar reads
 * those escapes back. QuoteText and AppendUnescaped first copy an input that lies inside their
 * output string.
 */
#include "native/text/ValueText.h"

#include "native/registry/NRegistryValue.h"
#include "native/text/StringList.h"

#include <windows.h>

#include <cwchar>
#include <functional>

namespace Tavrin {
namespace Native {

namespace {

const wchar_t HexDigits[] = L"0123456789ABCDEF";

void Quote(std::wstring& out, const wchar_t* text, std::size_t length) {
  out.clear();
  // Reserves for the worst case, each character escaped to two, plus the quotes.
  out.reserve(length * 2 + 4);
  out += L'"';
  for (std::size_t i = 0; i < length; ++i)
    EscapeChar(out, text[i]);
  out += L'"';
}

// The value's first string: up to its terminator or the data's end.
std::wstring FirstString(const NRegistryValue& value) {
  const wchar_t* cursor = nullptr;
  std::size_t length = 0;
  const wchar_t* text = NextString(value, cursor, &length);
  return text ? std::wstring(text, length) : std::wstring();
}

std::wstring DwordText(const NRegistryValue& value) {
  // Fewer than four bytes gives an empty text rather than a number read from short data.
  if (value.Size() < 4)
    return std::wstring();
  const unsigned long number = value.GetDword();
  std::wstring text(8, L'0');
  // Fills from the lowest nibble at the right: 0x1A2B gives 00001A2B.
  for (int i = 0; i < 8; ++i)
    text[7 - i] = HexDigits[(number >> (4 * i)) & 0x0F];
  return text;
}

std::wstring BytesText(const NRegistryValue& value) {
  std::wstring text;
  text.reserve(value.Size() * 3 + 1);
  const unsigned char* bytes = value.Data();
  for (unsigned long i = 0; i < value.Size(); ++i) {
    // A brace opens before the first pair and commas go between pairs: bytes 01 02 AB give
    // {01,02,AB}.
    text += i == 0 ? L'{' : L',';
    text += HexDigits[bytes[i] >> 4];
    text += HexDigits[bytes[i] & 0x0F];
  }
  text += L'}';
  return text;
}

std::wstring MultiStringText(const NRegistryValue& value, bool quoted) {
  std::wstring text;
  std::wstring quotedString;
  if (quoted)
    text += L'{';
  const wchar_t* cursor = nullptr;
  std::size_t length = 0;
  bool first = true;
  // Stops at the first empty string or at the data's end; quoted, the strings a and b give {"a",
  // "b"}.
  while (const wchar_t* string = NextString(value, cursor, &length)) {
    if (!first)
      text += L", ";
    first = false;
    if (quoted) {
      Quote(quotedString, string, length);
      text += quotedString;
    } else {
      text.append(string, length);
    }
  }
  if (quoted)
    text += L'}';
  return text;
}

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

unsigned HexDigitValue(wchar_t c) {
  if (c <= L'9')
    return c - L'0';
  // Called only on hex digits: OR with 0x20 turns A to F into a to f, so 'B' and 'b' both give 11.
  return (c | 0x20) - L'a' + 10;
}

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Whether a text lies in the string's own buffer, which writing to the string may move or overwrite.
bool IsInside(const std::wstring& string, const wchar_t* text) {
  // std::less_equal gives a total order on pointers even when text points outside the string,
  // where plain <= would be unspecified; the end pointer counts as inside.
  const std::less_equal<const wchar_t*> notAfter;
  return notAfter(string.data(), text) && notAfter(text, string.data() + string.size());
}

} // namespace

std::wstring ToText(const NRegistryValue& value, bool quoted) {
  // Without data there is nothing to read, whatever the type.
  if (value.IsEmpty() || !value.Data())
    return std::wstring();
  switch (value.Type()) {
  case REG_SZ:
  case REG_EXPAND_SZ:
  case REG_LINK: {
    // Only the first string is taken, so a string value with a zero inside shows the part before
    // it.
    std::wstring text = FirstString(value);
    if (!quoted)
      return text;
    std::wstring out;
    Quote(out, text.c_str(), text.size());
    return out;
  }
  case REG_DWORD:
  case REG_DWORD_BIG_ENDIAN:
    return DwordText(value);
  case REG_BINARY:
  case REG_RESOURCE_LIST:
  case REG_FULL_RESOURCE_DESCRIPTOR:
  case REG_RESOURCE_REQUIREMENTS_LIST:
    return BytesText(value);
  case REG_MULTI_SZ:
    return MultiStringText(value, quoted);
  default:
    return std::wstring();
  }
}

std::wstring& QuoteText(std::wstring& out, const wchar_t* text) {
  // Quote clears out before it reads the text, so a text inside out would be erased first; a copy
  // is quoted instead.
  if (text && IsInside(out, text))
    return QuoteText(out, std::wstring(text).c_str());
  Quote(out, text, text ? std::wcslen(text) : 0);
  return out;
}

void EscapeChar(std::wstring& out, wchar_t character) {
  wchar_t escape = 0;
  switch (character) {
  case 7:
    escape = L'a';
    break;
  case 8:
    escape = L'b';
    break;
  case 9:
    escape = L't';
    break;
  case 10:
    escape = L'n';
    break;
  case 11:
    escape = L'v';
    break;
  case 12:
    escape = L'f';
    break;
  case 13:
    escape = L'r';
    break;
  case L'"':
  case L'\\':
    escape = character;
    break;
  default:
    out += character;
    return;
  }
  out += L'\\';
  out += escape;
}

wchar_t UnescapeChar(const wchar_t*& position, const wchar_t* end) {
  const wchar_t first = *position++;
  if (first != L'\\')
    return first;
  // A lone trailing backslash comes back as itself, without reading past end.
  if (position == end)
    return first; // a backslash with nothing after it
  const wchar_t selector = *position++;
  switch (selector) {
  case L'a':
    return 7;
  case L'b':
    return 8;
  case L'f':
    return 12;
  case L'n':
    return 10;
  case L'r':
    return 13;
  case L't':
    return 9;
  case L'v':
    return 11;
  case L'x': {
    // As many digits as there are; a number beyond 32 bits stays at its largest value.
    unsigned long long number = 0;
    // \x41 gives 65 ('A'); \x12345 gives 0x12345 cut to 0x2345; \x with no digits gives 0.
    while (position != end && IsHexDigit(*position)) {
      number = number * 16 + HexDigitValue(*position++);
      // Holding the number at its largest value keeps it from wrapping, however many digits
      // follow.
      if (number > 0xFFFFFFFFull)
        number = 0xFFFFFFFFull;
    }
    return static_cast<wchar_t>(number & 0xFFFF);
  }
  default:
    break;
  }
  if (!IsDecimalDigit(selector))
    return selector; // ", ', \ and every other character stand for themselves
  // Up to three decimal digits are taken; their octal value ends at the first 8 or 9.
  const wchar_t* digits = position - 1;
  std::size_t taken = 1;
  // \128 takes the three digits 1, 2 and 8; the octal value stops at the 8, so it is 1 * 8 + 2 =
  // 10, and position moves past all three. \101 gives 65.
  while (taken < 3 && digits + taken != end && IsDecimalDigit(digits[taken]))
    ++taken;
  position = digits + taken;
  unsigned number = 0;
  for (std::size_t i = 0; i < taken && digits[i] < L'8'; ++i)
    number = number * 8 + (digits[i] - L'0');
  return static_cast<wchar_t>(number);
}

std::wstring& AppendUnescaped(std::wstring& out, const wchar_t* text) {
  if (!text || !text[0])
    return out;
  const std::size_t length = std::wcslen(text);
  const wchar_t* end = text + length;
  // A text without a backslash is appended whole, skipping the per-character loop.
  if (!std::wmemchr(text, L'\\', length))
    return out.append(text, length);
  // Appending may reallocate out and move the text while it is being read, so a copy is unescaped
  // instead.
  if (IsInside(out, text))
    return AppendUnescaped(out, std::wstring(text, length).c_str());
  out.reserve(out.size() + length);
  for (const wchar_t* position = text; position != end;)
    out += UnescapeChar(position, end);
  return out;
}

} // namespace Native
} // namespace Tavrin
