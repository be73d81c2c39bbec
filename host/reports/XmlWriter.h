#pragma once
// Element-only XML documents for servers that read them strictly: texts from the machine (registry
// values, firmware strings, device names) go in as element content that every XML 1.0 parser
// reads, whatever characters they hold.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The text as XML element content, UTF-8: "&", "<" and ">" as entities, a carriage return as
// "&#13;" (a parser would otherwise read it as a line feed). Characters XML 1.0 cannot carry are
// left out: the C0 control characters other than tab, line feed and carriage return, and U+FFFE
// and U+FFFF. An unpaired surrogate and a character beyond the Basic Multilingual Plane become
// U+FFFD: databases of three-byte UTF-8 store the latter as "????" or refuse the row. Of what is
// left, at most maxCharacters characters are kept.
std::string XmlText(const std::wstring& text, std::size_t maxCharacters = std::wstring::npos);
// The same for a UTF-8 text; bytes that are not UTF-8 become U+FFFD.
std::string XmlText(const std::string& utf8, std::size_t maxCharacters = std::wstring::npos);

// Writes a document of nested elements, each either a container or a text. An element whose text is
// empty once made safe, and a container that holds nothing when it is closed, are left out of the
// document altogether: readers that take an empty element for a value get none.
class XmlWriter {
public:
  // Starts the document with the declaration of UTF-8.
  XmlWriter();

  void Open(const char* name);
  // Closes the container opened last; the name must be the one it was opened with (std::logic_error
  // otherwise).
  void Close(const char* name);

  void Text(const char* name, const std::wstring& text, std::size_t maxCharacters = std::wstring::npos);
  void Text(const char* name, const std::string& utf8, std::size_t maxCharacters = std::wstring::npos);
  // Nothing for an unavailable text.
  template <class Characters> void Text(const char* name, const std::optional<Characters>& text) {
    if (text)
      Text(name, *text);
  }
  void Number(const char* name, unsigned long long value);

  const std::string& Document() const { return xml; }

private:
  void Element(const char* name, const std::string& content);

  struct Container {
    std::string name;
    std::size_t start; // where its start tag begins
  };
  std::string xml;
  std::vector<Container> opened;
};
