#pragma once
// A table of UTF-8 texts in aligned columns: each column as wide as its widest cell (counted in
// characters), two blanks between columns, an optional header underlined with dashes.

#include <string>
#include <vector>

class TextTable {
public:
  enum class Align { Left, Right };
  struct Column {
    std::string header; // empty for every column: no header lines
    Align align;
  };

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
