/*
 * Implements CString's out-of-line operations on its std::wstring member: writable buffers for
 * C-style APIs, trimming of iswspace blanks, printf-style formatting, searches and substrings.
 * Substring calls pass positions and counts through Clamp, so out-of-range arguments give a
 * shorter or empty result instead of throwing.
 */
#include "framework/CString.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <stdio.h>
#include <wchar.h>

#include <algorithm>

namespace {

bool IsBlank(wchar_t ch) { return std::iswspace(ch) != 0; }

// Formats with the C runtime's own wide formatter (%s is wide, as the framework's users expect).
std::wstring FormatV(const wchar_t* format, va_list args) {
  // A va_list can be walked only once, so a copy is spent on measuring; _vscwprintf counts the
  // characters without the terminator, and a non-positive count, from empty output or a format
  // error, gives an empty text.
  va_list measure;
  va_copy(measure, args);
  const int length = _vscwprintf(format, measure);
  va_end(measure);
  if (length <= 0)
    return std::wstring();
  // The extra slot lets _vsnwprintf write its terminator inside the string; resize then drops it.
  std::wstring result(static_cast<size_t>(length) + 1, L'\0');
  _vsnwprintf(&result[0], result.size(), format, args);
  result.resize(static_cast<size_t>(length));
  return result;
}

// Maps a position or count into 0..size: for "abcdef", Mid(-2, 3) starts at 0 and gives "abc", and
// Mid(4, 10) cuts the count to the 2 characters left and gives "ef".
size_t Clamp(int position, size_t size) {
  return position < 0 ? 0 : std::min(static_cast<size_t>(position), size);
}

} // namespace

wchar_t* CString::GetBuffer(int minLength) {
  // Only grows: asking for less than the current length keeps the whole text.
  if (minLength > GetLength())
    text.resize(static_cast<size_t>(minLength));
  return &text[0];
}

wchar_t* CString::GetBufferSetLength(int length) {
  text.resize(static_cast<size_t>(length < 0 ? 0 : length));
  return &text[0];
}

void CString::ReleaseBuffer(int newLength) {
  // wcsnlen stops at size, so a buffer written without a terminator keeps its full length; the min
  // below means ReleaseBuffer never lengthens the text.
  if (newLength < 0)
    newLength = static_cast<int>(wcsnlen(text.c_str(), text.size()));
  text.resize(std::min(static_cast<size_t>(newLength), text.size()));
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), IsBlank));
  return *this;
}

CString& CString::TrimRight() {
  // The reverse search finds the last non-blank character and base() points just past it; an
  // all-blank text yields begin, so everything is erased.
  text.erase(std::find_if_not(text.rbegin(), text.rend(), IsBlank).base(), text.end());
  return *this;
}

void CString::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  text = FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  text += FormatV(format, args);
  va_end(args);
}

int CString::Compare(const wchar_t* other) const { return wcscmp(text.c_str(), other ? other : L""); }

int CString::CompareNoCase(const wchar_t* other) const { return _wcsicmp(text.c_str(), other ? other : L""); }

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || static_cast<size_t>(start) > text.size())
    return -1;
  const size_t found = text.find(ch, static_cast<size_t>(start));
  return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::Find(const wchar_t* sub, int start) const {
  if (!sub || start < 0 || static_cast<size_t>(start) > text.size())
    return -1;
  const size_t found = text.find(sub, static_cast<size_t>(start));
  return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::ReverseFind(wchar_t ch) const {
  const size_t found = text.rfind(ch);
  return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  const size_t begin = Clamp(first, text.size());
  return CString(text.substr(begin, Clamp(count, text.size() - begin)));
}

CString CString::Left(int count) const { return CString(text.substr(0, Clamp(count, text.size()))); }

// Right(10) on "abc" clamps the length to 3 and returns the whole text.
CString CString::Right(int count) const {
  const size_t length = Clamp(count, text.size());
  return CString(text.substr(text.size() - length));
}

CString& CString::MakeLower() {
  for (wchar_t& ch : text)
    ch = static_cast<wchar_t>(std::towlower(ch));
  return *this;
}

CString& CString::MakeUpper() {
  for (wchar_t& ch : text)
    ch = static_cast<wchar_t>(std::towupper(ch));
  return *this;
}
