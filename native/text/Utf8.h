#pragma once
// Conversions between the wide texts of the data model and the UTF-8 of the command line, the
// reports and the standard streams. Unpaired surrogates become U+FFFD.

#include <string>

std::string ToUtf8(const std::wstring& text);
std::string ToUtf8(const wchar_t* text); // null gives an empty text
std::wstring FromUtf8(const std::string& text);

// The number of characters (code points) of a UTF-8 text: its width in a column of a report.
size_t Utf8Length(const std::string& text);
