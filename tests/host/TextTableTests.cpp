#include "host/TextTable.h"

#include <gtest/gtest.h>

using Align = TextTable::Align;

TEST(TextTable, ColumnsAsWideAsTheirWidestCellWithHeaderRule) {
  TextTable table({{"Name", Align::Left}, {"Count", Align::Right}, {"Note", Align::Left}});
  table.AddRow({"a", "1", "x"});
  table.AddRow({"longer name", "12345", ""});
  EXPECT_EQ(table.Render("  "), "  Name         Count  Note\n"
                                "  -----------  -----  ----\n"
                                "  a                1  x\n"
                                "  longer name  12345\n");
}

TEST(TextTable, WidthCountsCharactersNotBytes) {
  TextTable table({{"", Align::Left}, {"", Align::Left}});
  table.AddRow({"\xC3\x9C\x62\x65r", "1"}); // "Über": 4 characters, 5 bytes
  table.AddRow({"\xE2\x9C\x93", "2"});      // a check mark: 1 character, 3 bytes
  EXPECT_EQ(table.Render(""), "\xC3\x9C\x62\x65r  1\n"
                              "\xE2\x9C\x93     2\n");
}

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
