/*
 * Checks TextTable's layout and DisplayText's escaping: column widths come from the widest cell,
 * counted in characters, and tables without headers, short rows and long rows render as expected.
 * Control characters become visible escapes, long text is cut with CutMark, and cells from outside
 * data cannot add lines or grow without limit.
 */
#include "host/reports/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Align = TextTable::Align;

// Widths are 11, 5 and 4, from longer name, 12345 and Note, with two-space gaps; the last row's
// empty cell adds no trailing spaces.
TEST(TextTable, ColumnsAsWideAsTheirWidestCellWithHeaderRule) {
  TextTable table({{"Name", Align::Left}, {"Count", Align::Right}, {"Note", Align::Left}});
  table.AddRow({"a", "1", "x"});
  table.AddRow({"longer name", "12345", ""});
  EXPECT_EQ(table.Render("  "), "  Name         Count  Note\n"
                                "  -----------  -----  ----\n"
                                "  a                1  x\n"
                                "  longer name  12345\n");
}

// Empty headers produce no header or rule line. The check mark is one character, so it gets three
// spaces of padding plus the gap.
TEST(TextTable, WidthCountsCharactersNotBytes) {
  TextTable table({{"", Align::Left}, {"", Align::Left}});
  table.AddRow({"\xC3\x9C\x62\x65r", "1"}); // "Über": 4 characters, 5 bytes
  table.AddRow({"\xE2\x9C\x93", "2"});      // a check mark: 1 character, 3 bytes
  EXPECT_EQ(table.Render(""), "\xC3\x9C\x62\x65r  1\n"
                              "\xE2\x9C\x93     2\n");
}

// An empty table renders nothing even with a prefix. A short row ends after its last cell, cells
// past the column count are dropped, and the right-aligned column is 3 wide because of 100.
TEST(TextTable, HeaderlessShortAndLongRows) {
  TextTable table({{"", Align::Right}, {"", Align::Left}});
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_EQ(table.Render("  "), "");
  table.AddRow({"7"});
  table.AddRow({"100", "b", "dropped"});
  EXPECT_FALSE(table.IsEmpty());
  EXPECT_EQ(table.Render("> "), ">   7\n"
                                "> 100  b\n");
}

TEST(TextTable, DisplayTextEscapesControlsAndCutsWithAMark) {
  const std::string mark = TextTable::CutMark;
  const struct {
    const char* what;
    std::string text;
    size_t width;
    std::string shown;
  } cases[] = {
      {"plain", "Acme Tool", 60, "Acme Tool"},
      {"escape and bell", "a\x1B[31mred\x07", 60, "a\\x1B[31mred\\x07"},
      {"line breaks and tab", "one\r\ntwo\tthree", 60, "one\\r\\ntwo\\tthree"},
      {"delete and NUL", std::string("x\x7Fy\0z", 5), 60, "x\\x7Fy\\x00z"},
      {"C1 next line",
       "a\xC2\x85"
       "b",
       60, "a\\u0085b"},
      {"line separator",
       "a\xE2\x80\xA8"
       "b",
       60, "a\\u2028b"},
      {"beyond ASCII stays", "\xC3\x9C\x62\x65r \xE2\x9C\x93", 60, "\xC3\x9C\x62\x65r \xE2\x9C\x93"},
      {"exactly the width", "abcde", 5, "abcde"},
      {"one over", "abcdef", 5, "abcd" + mark},
      {"cut between characters, not bytes", "\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C", 3, "\xC3\x9C\xC3\x9C" + mark},
      {"an escape counts its characters", "ab\x1B", 5, "ab\\x" + mark},
  };
  // In the last case ab\x1B escapes to six characters, over the width of 5. Four are kept, so the
  // cut falls inside the escape.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextTable::DisplayText(c.text, c.width), c.shown);
  }
}

// Cells come from the data: a huge or hostile one cannot make the table huge or break its lines.
TEST(TextTable, HostileCellsKeepOneLinePerRowAndAModestWidth) {
  TextTable table({{"Name", Align::Left}, {"Version", Align::Left}});
  table.AddRow({std::string(512000, 'n'), "1.0"});
  table.AddRow({"Evil\r\n  Fake row\x1B]0;title\x07", "2.0"});
  for (int i = 0; i < 1000; ++i)
    table.AddRow({"app", "1"});
  const std::string text = table.Render("  ");
  size_t lines = 0;
  size_t longest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    longest = std::max(longest, end - start);
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 2u + 1002u); // header, rule, one line per row
  // The name column is capped at MaxCellWidth, so the 512000-character cell bounds the widest line
  // rather than setting it.
  EXPECT_LE(longest, 2 + TextTable::MaxCellWidth + 2 + 7 + 2);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
  EXPECT_NE(text.find("  Evil\\r\\n  Fake row\\x1B]0;title\\x07"), std::string::npos) << text.substr(0, 400);
  EXPECT_LT(text.size(), 100000u);
}
