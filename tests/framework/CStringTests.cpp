/*
 * Checks the wide-character CString: trimming at either end, printf-style formatting, searching
 * and taking parts, the writable buffer, comparing, joining and changing case. Positions and
 * counts out of range are clamped rather than failing, and a null pointer counts as an empty text.
 */
#include "framework/CString.h"

#include <gtest/gtest.h>

TEST(CString, TrimmingTable) {
  // Each row gives a text and what Trim, TrimLeft and TrimRight make of it; tabs, CR and LF count
  // as blanks, just as spaces do.
  struct Row {
    const wchar_t* text;
    const wchar_t* both;
    const wchar_t* left;
    const wchar_t* right;
  } rows[] = {
      {L"", L"", L"", L""},
      {L"   ", L"", L"", L""},
      {L"  App ", L"App", L"App ", L"  App"},
      {L"\t\r\nA B\n", L"A B", L"A B\n", L"\t\r\nA B"},
      {L"App  1.0", L"App  1.0", L"App  1.0", L"App  1.0"}, // inner blanks stay
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CString(row.text).Trim(), row.both) << row.text;
    EXPECT_EQ(CString(row.text).TrimLeft(), row.left) << row.text;
    EXPECT_EQ(CString(row.text).TrimRight(), row.right) << row.text;
  }
}

TEST(CString, FormatUsesWideTexts) {
  CString key;
  // Here %s takes a wide string; the empty middle argument leaves two spaces side by side.
  key.Format(L"%s %s %s", L"App", L"", L"1.0");
  EXPECT_EQ(key, L"App  1.0");
  key.Format(L"%d-%08X-%ls", -5, 0x2Au, L"x");
  EXPECT_EQ(key, L"-5-0000002A-x");
  key.AppendFormat(L"%s", L"!");
  EXPECT_EQ(key, L"-5-0000002A-x!");
  CString empty;
  empty.Format(L"");
  EXPECT_TRUE(empty.IsEmpty());
  CString longText;
  // The result is 5001 characters, so Format must grow to fit rather than cut the text at some
  // fixed size.
  longText.Format(L"%s%s", std::wstring(5000, L'a').c_str(), L"b");
  EXPECT_EQ(longText.GetLength(), 5001);
}

TEST(CString, FindAndParts) {
  CString path = L"C:\\my.folder\\readme";
  // Positions count from 0: in C:\my.folder\readme the '.' is at 5 and the last backslash at 12.
  EXPECT_EQ(path.ReverseFind(L'.'), 5);
  EXPECT_EQ(path.ReverseFind(L'\\'), 12);
  EXPECT_EQ(path.ReverseFind(L'x'), -1);
  EXPECT_EQ(path.Find(L'\\'), 2);
  EXPECT_EQ(path.Find(L'\\', 3), 12);
  EXPECT_EQ(path.Find(L"folder"), 6);
  EXPECT_EQ(path.Find(L"none"), -1);
  EXPECT_EQ(path.Find(L'C', 99), -1);
  EXPECT_EQ(path.Mid(5), L".folder\\readme");
  EXPECT_EQ(path.Mid(3, 2), L"my");
  EXPECT_EQ(path.Mid(50), L"");
  // A negative start counts as 0, so Mid(-2, 2) gives the first two characters.
  EXPECT_EQ(path.Mid(-2, 2), L"C:");
  EXPECT_EQ(path.Left(2), L"C:");
  EXPECT_EQ(path.Right(6), L"readme");
  EXPECT_EQ(path.Right(99), path);
}

TEST(CString, BufferRoundTrip) {
  CString text = L"abc";
  wchar_t* buffer = text.GetBuffer(10);
  EXPECT_STREQ(buffer, L"abc");
  wcscpy(buffer, L"longer!");
  // With no count, ReleaseBuffer takes the length up to the first NUL, here 7 for "longer!".
  text.ReleaseBuffer();
  EXPECT_EQ(text, L"longer!");
  EXPECT_EQ(text.GetLength(), 7);

  buffer = text.GetBuffer(4);
  // An explicit count sets the length, so 2 keeps "lo" of "longer!".
  text.ReleaseBuffer(2);
  EXPECT_EQ(text, L"lo");
  text.GetBuffer(3);
  text.ReleaseBuffer(100); // cut to the buffer
  EXPECT_EQ(text.GetLength(), 3);
}

TEST(CString, CompareConcatenateAndCase) {
  CString a = L"Desktop";
  EXPECT_EQ(a.CompareNoCase(L"DESKTOP"), 0);
  EXPECT_NE(a.Compare(L"DESKTOP"), 0);
  EXPECT_LT(CString(L"a").CompareNoCase(L"B"), 0);
  EXPECT_EQ(L"x" + a + L'!' + CString(L"?"), L"xDesktop!?");
  a += static_cast<const wchar_t*>(nullptr);
  EXPECT_EQ(a, L"Desktop");
  EXPECT_EQ(CString(L"MiXeD").MakeLower(), L"mixed");
  EXPECT_EQ(CString(L"MiXeD").MakeUpper(), L"MIXED");
  EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
  CString cleared = L"x";
  cleared.Empty();
  EXPECT_TRUE(cleared.IsEmpty());
  EXPECT_STREQ(static_cast<const wchar_t*>(CString(L"conv")), L"conv");
}
