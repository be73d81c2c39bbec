#pragma once
// Display texts of registry values, and backslash escapes in texts. Quoting writes a text in
// double quotes with C-style escapes; unescaping reads them back, so that unescaping a quoted text
// gives the text in its quotes. Data are read only within their size and texts only up to their
// terminator, whatever they hold.

#include <string>

namespace Tavrin {
namespace Native {

class NRegistryValue;

// The text of any value, by its type: a string-typed value as its text (quoted: QuoteText of it);
// a DWORD as eight upper-case hexadecimal digits; binary and resource types as hexadecimal pairs,
// {01,02,AB}; a multi-string as its strings joined by ", " (quoted: each string quoted and the
// whole in braces). Empty for an empty value, for types 0 and 11 and above, and for a DWORD value
// of fewer than four bytes.
std::wstring ToText(const NRegistryValue& value, bool quoted);

// out = the text in double quotes, each character written by EscapeChar. A null text counts as
// empty. Returns out.
std::wstring& QuoteText(std::wstring& out, const wchar_t* text);
// Appends the text to out, resolving backslash escapes with UnescapeChar. Returns out.
std::wstring& AppendUnescaped(std::wstring& out, const wchar_t* text);

// Appends one character in its escaped form: bell, backspace, tab, line feed, vertical tab, form
// feed and carriage return as \a \b \t \n \v \f \r, the double quote and the backslash behind a
// backslash; every other character unchanged.
void EscapeChar(std::wstring& out, wchar_t character);
// Reads one character or escape sequence from [position, end), which must not be empty, and moves
// position past it. After a backslash: \" \' \\ stand for themselves; \a \b \f \n \r \t \v for the
// control characters; \x and hexadecimal digits for their number cut to 16 bits (0 without
// digits); a decimal digit starts up to three digits read as an octal number, which stops at an
// 8 or 9 (so \9 gives 0); any other character stands for itself. A backslash at the very end
// stands for itself.
wchar_t UnescapeChar(const wchar_t*& position, const wchar_t* end);

} // namespace Native
} // namespace Tavrin
