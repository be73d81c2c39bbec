/*
 * Builds an element-only XML document by appending to one string: XmlText turns UTF-16 text, or
 * UTF-8 through FromUtf8, into element content, Element writes a start tag, the content and an end
 * tag, and Open and Close keep a stack of containers with the offset of each start tag. Close must
 * be called in the reverse order of Open; it uses the stored offset to cut out a container that
 * got nothing inside.
 */
#include "host/reports/XmlWriter.h"

#include "native/text/Utf8.h"

#include <stdexcept>

namespace {

const wchar_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// What one character (a UTF-16 unit of the Basic Multilingual Plane) is written as.
void AppendCharacter(std::wstring& text, wchar_t character) {
  switch (character) {
  case L'&':
    text += L"&amp;";
    return;
  case L'<':
    text += L"&lt;";
    return;
  case L'>':
    text += L"&gt;";
    return;
  case L'\r':
    text += L"&#13;";
    return;
  default:
    text += character;
  }
}

bool Carried(unsigned character) {
  if (character < 0x20)
    return character == '\t' || character == '\n' || character == '\r';
  return character != 0xFFFE && character != 0xFFFF;
}

} // namespace

std::string XmlText(const std::wstring& text, std::size_t maxCharacters) {
  std::wstring xml;
  std::size_t characters = 0;
  // The count covers characters written, an entity or U+FFFD counting as one, so dropped
  // characters do not use up the limit.
  for (std::size_t at = 0; at < text.size() && characters < maxCharacters; ++at) {
    // Only the low 16 bits are examined, as one UTF-16 unit.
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
    AppendCharacter(xml, text[at]);
    ++characters;
  }
  return ToUtf8(xml);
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
  // Nothing has been written since the start tag "<name>\n", which is name.size() + 3 bytes, 4 for
  // "a"; removing it lets an outer container emptied this way be removed in turn when it closes.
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
