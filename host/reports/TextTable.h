#pragma once
// A table of UTF-8 texts in aligned columns: each column as wide as its widest cell (counted in
// characters), two blanks between columns, an optional header underlined with dashes. Cells come
// from the data being reported, so each is shown as DisplayText shows it: one line, no control
// characters, at most its column's width (MaxCellWidth unless the column says otherwise).

#include <string>
#include <vector>

class TextTable {
public:
  enum class Align { Left, Right };
  struct Column {
    std::string header; // empty for every column: no header lines
    Align align;
    size_t maxWidth = MaxCellWidth; // the widest a cell of this column is shown
  };

  // The widest a cell is shown by default; a longer one ends in the mark.
  static constexpr size_t MaxCellWidth = 60;
  // The mark that ends a cut text (U+2026, horizontal ellipsis).
  static const char* const CutMark;

  // A text fit for one line of a terminal: control characters (C0, DEL, C1) and the Unicode line
  // and paragraph separators are escaped (\t, \n, \r, \xHH, \uHHHH); a result longer than
  // maxWidth characters is cut to maxWidth - 1 of them and the mark.
  static std::string DisplayText(const std::string& utf8, size_t maxWidth);

  explicit TextTable(std::vector<Column> columns);
  // A row with fewer cells than columns is filled with empty cells; extra cells are dropped.
  void AddRow(std::vector<std::string> cells);
  bool IsEmpty() const { return rows.empty(); }
  // Every line starts with the indent and ends with a line feed, without trailing blanks.
  std::string Render(const std::string& indent) const;

private:
  std::string Line(const std::string& indent, const std::vector<std::string>& cells,
                   const std::vector<size_t>& widths) const;

  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;
};
