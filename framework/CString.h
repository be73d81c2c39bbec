#pragma once
// A wide-character string with the operations of the framework's CString that this system uses.
// Positions and lengths are counts of wide characters; Find answers -1 when nothing matches.

#include <cstddef>
#include <string>

class CString {
public:
  CString() = default;
  CString(const wchar_t* text) : text(text ? text : L"") {}
  CString(const wchar_t* text, int length) : text(text, static_cast<size_t>(length < 0 ? 0 : length)) {}
  CString(const std::wstring& text) : text(text) {}

  int GetLength() const { return static_cast<int>(text.size()); }
  bool IsEmpty() const { return text.empty(); }
  void Empty() { text.clear(); }
  operator const wchar_t*() const { return text.c_str(); }
  const wchar_t* GetString() const { return text.c_str(); }
  const std::wstring& Str() const { return text; }
  wchar_t GetAt(int index) const { return text.at(static_cast<size_t>(index)); }

  // A writable buffer of at least minLength characters (plus a terminator), holding the current
  // text. ReleaseBuffer ends the text at newLength characters, or at its first terminator when
  // newLength is -1; a length beyond the buffer is cut to it.
  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();

  // printf-style formatting with the C runtime's wide conventions: %s is a wide text.
  void Format(const wchar_t* format, ...);
  void AppendFormat(const wchar_t* format, ...);

  int Compare(const wchar_t* other) const;
  int CompareNoCase(const wchar_t* other) const;

  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString& MakeLower();
  CString& MakeUpper();

  CString& operator+=(const CString& other) {
    text += other.text;
    return *this;
  }
  CString& operator+=(const wchar_t* other) {
    text += other ? other : L"";
    return *this;
  }
  CString& operator+=(wchar_t ch) {
    text += ch;
    return *this;
  }

  friend CString operator+(CString left, const CString& right) { return left += right; }
  friend CString operator+(CString left, const wchar_t* right) { return left += right; }
  friend CString operator+(const wchar_t* left, const CString& right) { return CString(left) += right; }
  friend CString operator+(CString left, wchar_t right) { return left += right; }

  friend bool operator==(const CString& a, const CString& b) { return a.text == b.text; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.text == (b ? b : L""); }
  friend bool operator==(const wchar_t* a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.text < b.text; }

private:
  std::wstring text;
};
