/*
 * Builds aligned text tables: AddRow passes each cell through DisplayText, which escapes control
 * characters and cuts the text to its column's maxWidth, then Render sizes each column to its
 * widest header or cell and writes each row through Line.
 */
#include "host/reports/TextTable.h"

#include "native/text/Utf8.h"

#include <algorithm>

#include <cstdio>

const char* const TextTable::CutMark = "\xE2\x80\xA6";

namespace {

// The escape of one code point that must not reach a terminal raw, or empty text.
std::string Escape(unsigned codePoint) {
  switch (codePoint) {
  case '\t':
    return "\\t";
  case '\n':
    return "\\n";
  case '\r':
    return "\\r";
  default:
    break;
  }
  // Code points that need no escape leave text empty, which DisplayText takes as keeping the raw
  // bytes.
  char text[16] = "";
  if (codePoint < 0x20 || codePoint == 0x7F)
    snprintf(text, sizeof(text), "\\x%02X", codePoint);
  else if ((codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029)
    snprintf(text, sizeof(text), "\\u%04X", codePoint);
  return text;
}

// The length in bytes of the UTF-8 sequence a lead byte begins (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8)
    return 4;
  if (lead >= 0xE0)
    return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0)
    return 2;
  return 1;
}

unsigned CodePoint(const std::string& text, size_t at, size_t length) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (length == 1)
    return lead;
  // The lead keeps 7 - length bits: for C3 A9 the mask is 0x1F, giving (0x03 << 6) | 0x29 = 0xE9;
  // continuation bytes are taken by their low six bits without being checked.
  unsigned value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  return value;
}

} // namespace

std::string TextTable::DisplayText(const std::string& utf8, size_t maxWidth) {
  std::string shown;
  size_t characters = 0;
  size_t cutAt = std::string::npos; // where the text ends when it has to be cut
  for (size_t at = 0; at < utf8.size();) {
    // Clamped so a sequence cut short at the end of the text never reads past it.
    const size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    const std::string escape = Escape(CodePoint(utf8, at, length));
    const std::string piece = escape.empty() ? utf8.substr(at, length) : escape;
    for (char c : piece) {
      // Continuation bytes join the character before them and add nothing to the count.
      if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {
        shown += c;
        continue;
      }
      // Remembering where maxWidth - 1 characters end lets the mark take the last place: with
      // maxWidth 3, "abcd" sets cutAt to 2 at "c", overflows at "d" and gives "ab" and the mark,
      // while "abc" comes back whole.
      if (characters == maxWidth - 1 && cutAt == std::string::npos)
        cutAt = shown.size();
      if (++characters > maxWidth) {
        shown.resize(cutAt);
        return shown + CutMark;
      }
      shown += c;
    }
    at += length;
  }
  return shown;
}

TextTable::TextTable(std::vector<Column> columns) : columns(std::move(columns)) {}

void TextTable::AddRow(std::vector<std::string> cells) {
  cells.resize(columns.size());
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = DisplayText(cells[i], columns[i].maxWidth);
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
    // Never negative: each width is at least the length of every cell in its column, and of the
    // header too when the table is headed.
    const std::string padding(widths[i] - Utf8Length(cells[i]), ' ');
    if (i > 0)
      line += "  ";
    if (columns[i].align == Align::Right)
      line += padding + cells[i];
    else
      line += cells[i] + padding;
  }
  // Trims the padding after a left-aligned last column; a line of only blanks, indent included,
  // becomes empty, since find_last_not_of gives npos and npos + 1 is 0.
  line.erase(line.find_last_not_of(' ') + 1);
  return line + "\n";
}
