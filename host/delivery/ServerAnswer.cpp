#include "host/delivery/ServerAnswer.h"

#include "host/delivery/Zlib.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsXmlSpace(text[begin]))
    ++begin;
  while (end > begin && IsXmlSpace(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

// One piece of a document: text up to the next "<", or a markup item.
struct Piece {
  enum class Kind { Text, CData, Start, End, Empty, Skipped, Declaration, Broken, Done } kind = Kind::Done;
  std::string name; // of a start, end or empty-element tag
  std::string text; // of a text piece or a CDATA section
};

// Reads the pieces of a document in order, without building it. Skipped are the XML declaration,
// processing instructions and comments, which are no part of any text; a declaration ("<!DOCTYPE")
// is passed over too, but said, since it may only stand before the root.
class XmlPieces {
public:
  // A byte order mark is passed over.
  explicit XmlPieces(const std::string& xml) : xml(xml), at(xml.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0) {}

  Piece Next() {
    Piece piece;
    if (at >= xml.size())
      return piece;
    if (xml[at] != '<') {
      const std::size_t next = xml.find('<', at);
      const std::size_t end = next == std::string::npos ? xml.size() : next;
      piece.kind = Piece::Kind::Text;
      piece.text = xml.substr(at, end - at);
      at = end;
      return piece;
    }
    if (xml.compare(at, 2, "<?") == 0)
      return SkipTo("?>", Piece::Kind::Skipped);
    if (xml.compare(at, 4, "<!--") == 0)
      return SkipTo("-->", Piece::Kind::Skipped);
    const std::string cdata = "<![CDATA[";
    if (xml.compare(at, cdata.size(), cdata) == 0) {
      const std::size_t begin = at + cdata.size();
      Piece piece = SkipTo("]]>", Piece::Kind::CData);
      if (piece.kind == Piece::Kind::CData)
        piece.text = xml.substr(begin, at - 3 - begin);
      return piece;
    }
    if (xml.compare(at, 2, "<!") == 0)
      return SkipTo(">", Piece::Kind::Declaration);
    return Tag();
  }

private:
  // Passes over the text up to the end mark and after it; Broken when the mark never comes.
  Piece SkipTo(const char* end, Piece::Kind kind) {
    Piece piece;
    const std::size_t found = xml.find(end, at + 1);
    if (found == std::string::npos) {
      piece.kind = Piece::Kind::Broken;
      return piece;
    }
    at = found + std::char_traits<char>::length(end);
    piece.kind = kind;
    return piece;
  }

  // A start, end or empty-element tag; quoted attribute values may hold ">".
  Piece Tag() {
    Piece piece;
    std::size_t p = at + 1;
    const bool end = p < xml.size() && xml[p] == '/';
    if (end)
      ++p;
    const std::size_t nameBegin = p;
    while (p < xml.size() && !IsXmlSpace(xml[p]) && xml[p] != '>' && xml[p] != '/' && xml[p] != '<')
      ++p;
    piece.name = xml.substr(nameBegin, p - nameBegin);
    char quote = 0;
    for (; p < xml.size(); ++p) {
      const char c = xml[p];
      if (quote) {
        if (c == quote)
          quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '<' || c == '>') {
        break;
      }
    }
    if (piece.name.empty() || p >= xml.size() || xml[p] != '>') {
      piece.kind = Piece::Kind::Broken;
      return piece;
    }
    const bool empty = !end && xml[p - 1] == '/';
    piece.kind = end ? Piece::Kind::End : empty ? Piece::Kind::Empty : Piece::Kind::Start;
    at = p + 1;
    return piece;
  }

  const std::string& xml;
  std::size_t at;
};

} // namespace

bool ParseOcsReply(const std::string& xml, std::string& response) {
  XmlPieces pieces(xml);
  std::vector<std::string> open; // the elements entered, the root first
  bool rootSeen = false, found = false;
  std::string text;        // the text of the RESPONSE being read
  bool inResponse = false; // directly inside REPLY's RESPONSE
  for (Piece piece = pieces.Next(); piece.kind != Piece::Kind::Done; piece = pieces.Next()) {
    switch (piece.kind) {
    case Piece::Kind::Broken:
      return false;
    case Piece::Kind::Skipped:
      break;
    case Piece::Kind::Declaration:
      if (rootSeen)
        return false; // a declaration inside the root or after it
      break;
    case Piece::Kind::Text:
    case Piece::Kind::CData:
      if (open.empty() && (piece.kind == Piece::Kind::CData || !Trimmed(piece.text).empty()))
        return false; // text outside the root
      if (inResponse)
        text += piece.text;
      break;
    case Piece::Kind::Start:
    case Piece::Kind::Empty:
      if (open.empty()) {
        if (rootSeen || piece.name != "REPLY" || piece.kind == Piece::Kind::Empty)
          return false;
        rootSeen = true;
      } else if (inResponse) {
        return false; // RESPONSE holds elements
      } else if (open.size() == 1 && piece.name == "RESPONSE") {
        if (found)
          return false; // two answers
        found = true;
        if (piece.kind == Piece::Kind::Empty)
          return false;
        inResponse = true;
      }
      if (piece.kind == Piece::Kind::Start)
        open.push_back(piece.name);
      break;
    case Piece::Kind::End:
      if (open.empty() || open.back() != piece.name)
        return false;
      open.pop_back();
      inResponse = false;
      break;
    case Piece::Kind::Done:
      break;
    }
  }
  if (!rootSeen || !open.empty() || !found)
    return false;
  response = Trimmed(text);
  return true;
}

GlpiAnswer ParseGlpiAnswer(const std::string& json) {
  GlpiAnswer answer;
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded() || !document.is_object())
    return answer;
  const auto status = document.find("status");
  if (status == document.end() || !status->is_string())
    return answer;
  if (*status == "ok") {
    answer.status = GlpiAnswer::Status::Ok;
  } else if (*status == "error") {
    answer.status = GlpiAnswer::Status::Error;
    const auto message = document.find("message");
    if (message != document.end() && message->is_string())
      answer.message = message->get<std::string>();
  }
  return answer;
}

std::string OneLine(const std::string& text, std::size_t maxBytes) {
  std::string line;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    line += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (line.size() <= maxBytes)
    return line;
  std::size_t cut = maxBytes;
  // Back to the first byte of a UTF-8 sequence (continuation bytes are 10xxxxxx).
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
    --cut;
  return line.substr(0, cut) + "...";
}

namespace {

std::string StatusText(unsigned long httpStatus) { return "HTTP " + std::to_string(httpStatus); }

AnswerVerdict Verdict(AnswerVerdict::Kind kind, std::string text) { return {kind, std::move(text)}; }

constexpr std::size_t MaxQuoted = 200;

AnswerVerdict JudgeOcs(unsigned long httpStatus, const std::string& body) {
  using Kind = AnswerVerdict::Kind;
  // The server's refusals are HTML pages that name no reason: the status is all there is.
  if (httpStatus != 200)
    return Verdict(Kind::Refused, "the server refused the report (" + StatusText(httpStatus) + ")");
  std::string xml;
  if (!ZlibInflate(body, MaxInflatedReplySize, xml))
    return Verdict(Kind::Unreadable, "the server's answer is no zlib-compressed reply (HTTP 200, " +
                                         std::to_string(body.size()) + " bytes)");
  std::string response;
  if (!ParseOcsReply(xml, response))
    return Verdict(Kind::Unreadable, "the server's answer is no OCS reply: " + OneLine(xml, MaxQuoted));
  if (response == "NO_ACCOUNT_UPDATE" || response == "ACCOUNT_UPDATE")
    return Verdict(Kind::Stored, "OCS: " + response);
  return Verdict(Kind::Unreadable, "the server's reply does not say the report was stored (RESPONSE " +
                                       OneLine(response, MaxQuoted) + ")");
}

AnswerVerdict JudgeGlpi(unsigned long httpStatus, const std::string& body) {
  using Kind = AnswerVerdict::Kind;
  const GlpiAnswer answer = ParseGlpiAnswer(body);
  const bool success = httpStatus >= 200 && httpStatus < 300;
  if (success && answer.status == GlpiAnswer::Status::Ok)
    return Verdict(Kind::Stored, "GLPI: ok");
  if (answer.status == GlpiAnswer::Status::Error)
    return Verdict(Kind::Refused,
                   "the server refused the report (" + StatusText(httpStatus) +
                       "): " + (answer.message.empty() ? "no message" : OneLine(answer.message, MaxQuoted)));
  if (httpStatus >= 300)
    return Verdict(Kind::Refused, "the server refused the report (" + StatusText(httpStatus) + ")");
  return Verdict(Kind::Unreadable, "the server's answer is no GLPI answer (" + StatusText(httpStatus) +
                                       "): " + OneLine(body, MaxQuoted));
}

} // namespace

AnswerVerdict JudgeAnswer(FleetFormat format, unsigned long httpStatus, const std::string& body) {
  return format == FleetFormat::Ocs ? JudgeOcs(httpStatus, body) : JudgeGlpi(httpStatus, body);
}
