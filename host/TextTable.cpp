/*
 * Keeps rows until Render lays them out in two passes. Render first measures each column in UTF-8
 * characters from its header (only when some column has one) and from its cells, then emits each
 * line through Line. Because AddRow sizes every row to the column count, Render can index widths
 * by cell position.
 */
#include "host/TextTable.h"

#include "host/Utf8.h"

#include <algorithm>

TextTable::TextTable(std::vector<Column> columns) : columns(std::move(columns)) {}

void TextTable::AddRow(std::vector<std::string> cells) {
  cells.resize(columns.size());
  rows.push_back(std::move(cells));
}

std::string TextTable::Render(const std::string& indent) const {
  const bool headed = std::any_of(columns.begin(), columns.end(),
                                  [](const Column& column) { return !column.header.empty(); });
  std::vector<size_t> widths(columns.size(), 0);
  for (size_t i = 0; i < columns.size(); ++i)
    widths[i] = headed ? Utf8Length(columns[i].header) : 0;
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], Utf8Length(row[i]));

  std::string text;
  if (headed) {
    std::vector<std::string> headers, rules;
    for (size_t i = 0; i < columns.size(); ++i) {
      headers.push_back(columns[i].header);
      rules.push_back(std::string(widths[i], '-'));
    }
    text += Line(indent, headers, widths);
    text += Line(indent, rules, widths);
  }
  for (const auto& row : rows)
    text += Line(indent, row, widths);
  return text;
}

std::string TextTable::Line(const std::string& indent, const std::vector<std::string>& cells,
                            const std::vector<size_t>& widths) const {
  std::string line = indent;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Render measured every header, rule and cell, so the width is never smaller than the cell and
    // the subtraction does not wrap; width 5 and cell "ab" give three blanks.
    const std::string padding(widths[i] - Utf8Length(cells[i]), ' ');
    if (i > 0)
      line += "  ";
    if (columns[i].align == Align::Right)
      line += padding + cells[i];
    else
      line += cells[i] + padding;
  }
  // Cuts the padding left after trailing cells; on a line of only blanks, find_last_not_of gives
  // npos, npos + 1 is 0, and the whole line, indent included, is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line + "\n";
}
