#include "host/reports/XmlWriter.h"

#include "native/text/Utf8.h"

#include <stdexcept>

namespace {

const char ReplacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A character of the Basic Multilingual Plane (not a surrogate) in UTF-8.
void AppendUtf8(std::string& text, unsigned character) {
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// What one character (a UTF-16 unit of the Basic Multilingual Plane) is written as; nothing for
// one XML cannot carry.
void AppendCharacter(std::string& text, unsigned character) {
  switch (character) {
  case '&':
    text += "&amp;";
    return;
  case '<':
    text += "&lt;";
    return;
  case '>':
    text += "&gt;";
    return;
  case '\r':
    text += "&#13;";
    return;
  default:
    break;
  }
  AppendUtf8(text, character);
}

bool Carried(unsigned character) {
  if (character < 0x20)
    return character == '\t' || character == '\n' || character == '\r';
  return character != 0xFFFE && character != 0xFFFF;
}

} // namespace

std::string XmlText(const std::wstring& text, std::size_t maxCharacters) {
  std::string xml;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size() && characters < maxCharacters; ++at) {
    const unsigned unit = static_cast<unsigned>(text[at]) & 0xFFFFu;
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // A pair is one character beyond the plane, as is each unpaired half: one U+FFFD each.
      if (IsHighSurrogate(unit) && at + 1 < text.size() &&
          IsLowSurrogate(static_cast<unsigned>(text[at + 1])))
        ++at;
      xml += ReplacementCharacter;
      ++characters;
      continue;
    }
    if (!Carried(unit))
      continue;
    AppendCharacter(xml, unit);
    ++characters;
  }
  return xml;
}

std::string XmlText(const std::string& utf8, std::size_t maxCharacters) {
  return XmlText(FromUtf8(utf8), maxCharacters);
}

XmlWriter::XmlWriter() : xml("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n") {}

void XmlWriter::Open(const char* name) {
  opened.push_back({name, xml.size()});
  xml += '<';
  xml += name;
  xml += ">\n";
}

void XmlWriter::Close(const char* name) {
  if (opened.empty() || opened.back().name != name)
    throw std::logic_error(std::string("XmlWriter: ") + name + " is not the element open last");
  const Container container = opened.back();
  opened.pop_back();
  if (xml.size() == container.start + container.name.size() + 3) {
    xml.resize(container.start);
    return;
  }
  xml += "</";
  xml += name;
  xml += ">\n";
}

void XmlWriter::Text(const char* name, const std::wstring& text, std::size_t maxCharacters) {
  Element(name, XmlText(text, maxCharacters));
}

void XmlWriter::Text(const char* name, const std::string& utf8, std::size_t maxCharacters) {
  Element(name, XmlText(utf8, maxCharacters));
}

void XmlWriter::Number(const char* name, unsigned long long value) { Element(name, std::to_string(value)); }

void XmlWriter::Element(const char* name, const std::string& content) {
  if (content.empty())
    return;
  xml += '<';
  xml += name;
  xml += '>';
  xml += content;
  xml += "</";
  xml += name;
  xml += ">\n";
}
