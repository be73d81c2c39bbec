/*
 * Runs the delivery parsers on any bytes a fuzzer gives and collects each broken rule as a line of
 * text; an empty result means none broke. Each public check turns the bytes into what a parser
 * takes: a raw body, a zlib stream with a bound, wide text through WideText, or fixed fields from
 * the leading bytes. It then calls the parser and passes the result to helpers that append to one
 * shared problems string through Add. Outputs are often preset to "unchanged" or known values
 * before a call, so that a failing parser that still writes is caught. Several checks also make a
 * round trip: compress then inflate, make a file name then read it, or rebuild a URL from its
 * parts.
 */
#include "tests/fuzz/DeliveryInvariants.h"

#include "host/delivery/DeviceIdText.h"
#include "host/delivery/FleetFormat.h"
#include "host/delivery/OutboxName.h"
#include "host/delivery/ServerAnswer.h"
#include "host/delivery/ServerUrl.h"
#include "host/delivery/Zlib.h"

#include <algorithm>
#include <vector>

namespace TestSupport {

namespace {

// Ends each problem with a newline, so the result has one line for each rule that broke.
void Add(std::string& problems, const std::string& what) { problems += what + "\n"; }

// UTF-8 continuation bytes have the pattern 10xxxxxx, and the mask keeps the top two bits; for
// example, 0xA9 & 0xC0 = 0x80.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Covers C0 controls below the space, and DEL. Bytes from 0x80 up do not count, so multi-byte
// UTF-8 is never flagged.
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// The UTF-16 units of bytes read as UTF-8, the same where wchar_t has 2 bytes and 4. A byte that
// starts no well-formed sequence (overlong forms, surrogates and code points past U+10FFFF are
// none) stands for itself, U+0080 to U+00FF as in Latin-1, so that every input is some text.
std::wstring WideText(const std::string& bytes) {
  std::wstring text;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // The sequence length comes from the lead byte. Continuation bytes 0x80–0xBF and the
    // overlong-only leads 0xC0 and 0xC1 give 0. Leads from 0xF5 could only encode values past
    // U+10FFFF, so they give 0 too.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    // Keeps the payload bits of the lead. A 3-byte lead is masked with 0xFF >> 4 = 0x0F, so 0xE2
    // gives 0x02. When the length is 0, the value is never used.
    std::uint32_t code = lead & (0xFFu >> (length + 1));
    // A sequence cut off by the end of the input is not sound. The subtraction cannot wrap,
    // because at < size inside the loop.
    bool sound = length != 0 && bytes.size() - at >= length;
    // Stops at the first byte that is not a continuation. That byte is still shifted into code,
    // but code is dropped because sound is now false.
    for (std::size_t i = 1; sound && i < length; ++i) {
      sound = IsContinuation(bytes[at + i]);
      code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3Fu);
    }
    // The smallest code point each length may encode; anything below it is overlong. For example,
    // E0 80 80 decodes to 0, which is below 0x800, so 0xE0 is emitted on its own.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    sound = sound && code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!sound) {
      // Only the lead byte is used up, and decoding starts again at the next byte. A stray 0x80
      // therefore becomes U+0080.
      text += static_cast<wchar_t>(lead);
      ++at;
      continue;
    }
    // Code points above U+FFFF become a surrogate pair even where wchar_t has 4 bytes. For
    // example, U+1F600 gives 0xF600 after the subtraction, so the pair is 0xD83D 0xDE00.
    if (code >= 0x10000) {
      text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
      text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      text += static_cast<wchar_t>(code);
    }
    at += length;
  }
  return text;
}

// Works on a copy and puts '?' in place of every byte that IsControl flags. This is the mapping
// that OneLine's result is compared against.
std::string ControlsReplaced(std::string text) {
  std::replace_if(text.begin(), text.end(), IsControl, '?');
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// OneLine: the text with "?" for each control character, whole when it fits, else cut at a
// character's first byte at or before maxBytes and followed by "...".
std::string OneLineProblems(const std::string& text, std::size_t maxBytes) {
  const std::string line = OneLine(text, maxBytes);
  const std::string replaced = ControlsReplaced(text);
  const std::string where =
      "OneLine(" + std::to_string(text.size()) + " bytes, " + std::to_string(maxBytes) + "): ";
  // When the replaced text fits, OneLine must return it exactly, with nothing cut and no "..."
  // added.
  if (replaced.size() <= maxBytes)
    return line == replaced ? "" : where + "a text that fits is not given whole\n";
  // cut is the length of the kept beginning, which is the line without its last three bytes. The
  // min stops it from wrapping when the line is shorter than 3.
  const std::size_t cut = line.size() - std::min<std::size_t>(line.size(), 3);
  // The kept beginning is compared with the replaced text, not the raw one, so controls must
  // already be '?' in it.
  if (line.size() < 3 || line.compare(cut, 3, "...") != 0 || replaced.compare(0, cut, line, 0, cut) != 0)
    return where + "a cut text is not a beginning of the text and \"...\"\n";
  // Only the kept beginning is bound by maxBytes; the "..." after it may go past the bound.
  if (cut > maxBytes)
    return where + "longer than the bound\n";
  // replaced[cut] is in range, because cut <= maxBytes < replaced.size() on this path. A cut at 0
  // passes even on a continuation byte.
  if (IsContinuation(replaced[cut]) && cut > 0)
    return where + "the cut splits a character\n";
  // Every byte after the cut, up to the bound, must be a continuation byte. For example, with
  // maxBytes 4 on "ab" followed by a 3-byte character at bytes 2–4 and more text, the cut must be
  // 2. A cut of 1 is caught, because byte 2 starts a character.
  for (std::size_t at = cut + 1; at <= maxBytes; ++at)
    if (!IsContinuation(replaced[at]))
      return where + "cut further back than the character at the bound\n";
  return "";
}

// A verdict's text: one line, not empty, short (server texts in it are quoted through OneLine).
void AddVerdictTextProblems(std::string& problems, const AnswerVerdict& verdict) {
  // Flags a verdict text that is empty, over 300 bytes, or holds any control byte. The text is
  // shown with '?' for its controls, so the problem stays one line.
  if (verdict.text.empty() || verdict.text.size() > 300 ||
      std::any_of(verdict.text.begin(), verdict.text.end(), IsControl))
    Add(problems, "a verdict's text that is empty, long or not one line: " + ControlsReplaced(verdict.text));
}

// The RESPONSE values for which an OCS reply must be judged Stored. They are compared exactly, so
// a change in letter case or a blank at either end makes a different value.
bool IsStoredResponse(const std::string& response) {
  return response == "NO_ACCOUNT_UPDATE" || response == "ACCOUNT_UPDATE";
}

// A document's characters as text: comments and processing instructions taken out, and the marks
// of CDATA sections (their text stays), as far as each is closed.
std::string DocumentText(const std::string& xml) {
  std::string text;
  const std::string cdata = "<![CDATA[";
  for (std::size_t at = 0; at < xml.size();) {
    // A comment or processing instruction is skipped up to its closing mark. Other bytes are
    // copied one at a time.
    const char* end = xml.compare(at, 4, "<!--") == 0 ? "-->"
                      : xml.compare(at, 2, "<?") == 0 ? "?>"
                                                      : nullptr;
    if (end) {
      // The search starts one byte in, so "<?>" already counts as closed. When there is no closing
      // mark, npos is clamped to size - 1. Adding the mark's length then moves past the end and
      // ends the loop.
      at = std::min(xml.find(end, at + 1), xml.size() - 1) + std::char_traits<char>::length(end);
    } else if (xml.compare(at, cdata.size(), cdata) == 0) {
      // An unclosed CDATA keeps its text up to the end of the input. close + 3 then passes the
      // end.
      const std::size_t close = std::min(xml.find("]]>", at + cdata.size()), xml.size());
      text += xml.substr(at + cdata.size(), close - at - cdata.size());
      at = close + 3;
    } else {
      text += xml[at++];
    }
  }
  return text;
}

// The document has a REPLY, and the response is in its text after a RESPONSE's start.
bool HoldsResponse(const std::string& xml, const std::string& response) {
  // Searches the flattened text, so a RESPONSE hidden in a comment does not count but text inside
  // CDATA does. The value only has to appear somewhere after the first "<RESPONSE".
  const std::string text = DocumentText(xml);
  const std::size_t element = text.find("<RESPONSE");
  return Contains(text, "<REPLY") && element != std::string::npos &&
         text.find(response, element) != std::string::npos;
}

// An OCS verdict of HTTP 200 on a body that inflates to `xml` (none: that does not inflate).
void AddOcsVerdictProblems(std::string& problems, const AnswerVerdict& verdict, const std::string* xml) {
  AddVerdictTextProblems(problems, verdict);
  std::string response;
  // A null xml means the body did not inflate, and such a body can never be Stored.
  const bool stored = xml && ParseOcsReply(*xml, response) && IsStoredResponse(response);
  // Stored must agree with the parsed reply in both directions. An HTTP 200 answer that is not
  // stored must be Unreadable, never Refused.
  if ((verdict.kind == AnswerVerdict::Kind::Stored) != stored)
    Add(problems, std::string("an OCS answer judged ") + (stored ? "not stored" : "stored") +
                      " against its reply: " + verdict.text);
  else if (!stored && verdict.kind != AnswerVerdict::Kind::Unreadable)
    Add(problems, "an HTTP 200 answer that is no stored reply judged a refusal");
  if (!stored)
    return;
  // Expects the exact text, for example "OCS: ACCOUNT_UPDATE".
  if (verdict.text != "OCS: " + response)
    Add(problems, "a stored verdict that does not name the reply's RESPONSE: " + verdict.text);
  if (!HoldsResponse(*xml, response))
    Add(problems, "a stored verdict on a reply without REPLY, or without the RESPONSE it names");
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The RESPONSE that ParseOcsReply read from a document.
void AddResponseProblems(std::string& problems, const std::string& xml, bool parsed,
                         const std::string& response) {
  // A failed parse must leave the output as the caller preset it, which is "unchanged".
  if (!parsed) {
    if (response != "unchanged")
      Add(problems, "a document that is no reply changed the response");
    return;
  }
  // A response that was read must have no XML white space at either end.
  if (!response.empty() && (IsXmlSpace(response.front()) || IsXmlSpace(response.back())))
    Add(problems, "a response with white space at an end");
  if (!HoldsResponse(xml, response))
    Add(problems, "a reply read from a document without REPLY, or without the RESPONSE read");
}

} // namespace

std::string OcsReplyInputProblems(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string problems;

  // The bytes as a server's body.
  std::string xml = "unchanged";
  // xml is preset, so the check can see what a refused inflation does to it. MaxInflatedReplySize
  // is the bound used for a server's body.
  const bool inflated = ZlibInflate(bytes, MaxInflatedReplySize, xml);
  AddOcsVerdictProblems(problems, JudgeAnswer(FleetFormat::Ocs, 200, bytes), inflated ? &xml : nullptr);
  // Status 0, plus statuses from the 2xx to 5xx classes other than 200. Each must be judged a
  // refusal, whatever the body holds.
  for (const unsigned long status : {0ul, 201ul, 302ul, 400ul, 500ul}) {
    const AnswerVerdict verdict = JudgeAnswer(FleetFormat::Ocs, status, bytes);
    AddVerdictTextProblems(problems, verdict);
    if (verdict.kind != AnswerVerdict::Kind::Refused)
      Add(problems, "an OCS answer of HTTP " + std::to_string(status) + " not judged a refusal");
  }

  // The bytes as the document, and compressed as the server sends it.
  std::string response = "unchanged";
  // The same bytes, this time taken as an already inflated document.
  const bool parsed = ParseOcsReply(bytes, response);
  AddResponseProblems(problems, bytes, parsed, response);
  // Inflating within exactly bytes.size() must give the document back. Judging the compressed body
  // must then agree with the document in the same way as in the first judgement.
  const std::string body = ZlibCompress(bytes);
  std::string back;
  if (!ZlibInflate(body, bytes.size(), back) || back != bytes)
    Add(problems, "compressed bytes that do not inflate back to themselves");
  AddOcsVerdictProblems(problems, JudgeAnswer(FleetFormat::Ocs, 200, body), &bytes);
  return problems;
}

std::string GlpiAnswerInputProblems(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string problems;
  using Status = GlpiAnswer::Status;
  using Kind = AnswerVerdict::Kind;

  const GlpiAnswer answer = ParseGlpiAnswer(bytes);
  // Only an Error answer may carry a message.
  if (answer.status != Status::Error && !answer.message.empty())
    Add(problems, "a message without an error");
  // Any status other than Unreadable requires a '{' somewhere in the bytes.
  if (answer.status != Status::Unreadable && !Contains(bytes, "{"))
    Add(problems, "an answer read from no JSON object");
  // A status of each class, and the ends of the successes.
  for (const unsigned long status : {100ul, 200ul, 299ul, 302ul, 404ul, 4294967295ul}) {
    const AnswerVerdict verdict = JudgeAnswer(FleetFormat::Glpi, status, bytes);
    const std::string where = "HTTP " + std::to_string(status) + ": ";
    AddVerdictTextProblems(problems, verdict);
    const bool success = status >= 200 && status < 300;
    // The expected kind. Stored needs both a 2xx status and an Ok answer. An Error answer, or any
    // status from 300 up, is Refused. Everything else is Unreadable. For example, 100 with an Ok
    // answer is Unreadable, and 200 with an Error answer is Refused.
    const Kind expected = success && answer.status == Status::Ok            ? Kind::Stored
                          : answer.status == Status::Error || status >= 300 ? Kind::Refused
                                                                            : Kind::Unreadable;
    if (verdict.kind != expected)
      Add(problems, where + "judged against the answer and the status: " + verdict.text);
    if (verdict.kind == Kind::Stored && verdict.text != "GLPI: ok")
      Add(problems, where + "a stored verdict that is not \"GLPI: ok\"");
    if (answer.status == Status::Error) {
      // A refusal must end with the server's message cut by OneLine at 200 bytes, or with "no
      // message" when the answer had none.
      const std::string quoted = answer.message.empty() ? "no message" : OneLine(answer.message, 200);
      if (verdict.text.size() < quoted.size() ||
          verdict.text.compare(verdict.text.size() - quoted.size(), quoted.size(), quoted) != 0)
        Add(problems, where + "a refusal that does not end in the server's message");
    }
  }
  // The bounds include the small ones and half, all and all but one of the input, so OneLine's
  // whole-text and cut paths are both reached. The size == 0 test keeps size - 1 from wrapping.
  for (const std::size_t maxBytes : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{200},
                                     size / 2, size, size == 0 ? 0 : size - 1}) {
    const std::string found = OneLineProblems(bytes, maxBytes);
    if (!found.empty())
      problems += found;
  }
  return problems;
}

std::string ZlibInputProblems(const std::uint8_t* data, std::size_t size) {
  // With fewer than two bytes there is no bound to read, so there is nothing to check.
  if (size < 2)
    return "";
  // A little-endian 16-bit bound; for example, bytes 0x10 0x02 give 0x0210 = 528.
  const std::size_t bound = data[0] | (std::size_t{data[1]} << 8);
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string problems;
  std::string inflated = "unchanged";
  // A refused stream must leave the output empty, not "unchanged" or any partial output.
  if (!ZlibInflate(bytes, bound, inflated)) {
    if (!inflated.empty())
      Add(problems, "a refused stream left inflated bytes");
    return problems;
  }
  if (inflated.size() > bound)
    Add(problems, "inflated beyond the bound");
  std::string again = "unchanged";
  // Inflating again within exactly the size just inflated must succeed with the same bytes.
  if (!ZlibInflate(bytes, inflated.size(), again) || again != inflated)
    Add(problems, "a stream that does not inflate within its own inflated size");
  // Inflating within one byte less must fail. again still holds the last inflation at this point,
  // so the empty check also catches a refusal that leaves old output in place.
  if (!inflated.empty() && (ZlibInflate(bytes, inflated.size() - 1, again) || !again.empty()))
    Add(problems, "a stream that inflates within one byte less than its inflated size");
  // What was inflated must compress and then inflate back within its own size.
  if (!ZlibInflate(ZlibCompress(inflated), inflated.size(), again) || again != inflated)
    Add(problems, "inflated bytes that do not compress and inflate back");
  return problems;
}

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Reads count decimal digits from position at; for example, "2007" at 0 with a count of 4 gives
// 2007. Callers check that the characters are digits first.
unsigned Number(const std::wstring& text, std::size_t at, std::size_t count) {
  unsigned number = 0;
  for (std::size_t i = at; i < at + count; ++i)
    number = number * 10 + static_cast<unsigned>(text[i] - L'0');
  return number;
}

// The byte at `at`, 0 past the end.
std::uint8_t ByteAt(const std::uint8_t* data, std::size_t size, std::size_t at) {
  return at < size ? data[at] : 0;
}

// The outbox's names: one read back makes the same text; nothing else is ours and leaves the name
// as it was.
void AddOutboxNameProblems(std::string& problems, const std::wstring& text) {
  // A name preset with known fields, so that a Foreign read that writes any field is caught.
  const OutboxName untouched{0x0123456789ABCDEFull, 0x76543210u, FleetFormat::Glpi};
  OutboxName name = untouched;
  // A Kept or Partial read must come back to its text through the matching writer. Two different
  // texts can therefore never read to the same name and kind.
  switch (ReadOutboxFileName(text, name)) {
  case OutboxEntry::Kept:
    if (OutboxFileName(name) != text)
      Add(problems, "an outbox name read back differs from the file name");
    break;
  case OutboxEntry::Partial:
    if (PartialFileName(name) != text)
      Add(problems, "a partial outbox name read back differs from the file name");
    break;
  case OutboxEntry::Foreign:
    if (name.stamp != untouched.stamp || name.process != untouched.process || name.format != untouched.format)
      Add(problems, "a foreign file name changed the name");
    break;
  }
}

// An outbox name of the first bytes reads back from its file names.
void AddMadeNameProblems(std::string& problems, const std::uint8_t* data, std::size_t size) {
  OutboxName made;
  // The stamp comes from bytes 0–7, the process from bytes 8–11 (both little-endian), and the
  // format from the low bit of byte 12. ByteAt gives 0 past the input, so short inputs still make
  // a name.
  for (std::size_t at = 0; at < 8; ++at)
    made.stamp |= std::uint64_t{ByteAt(data, size, at)} << (8 * at);
  for (std::size_t at = 0; at < 4; ++at)
    made.process |= std::uint32_t{ByteAt(data, size, 8 + at)} << (8 * at);
  made.format = ByteAt(data, size, 12) & 1 ? FleetFormat::Glpi : FleetFormat::Ocs;
  // Both the kept and the partial file name must read back as their own kind, with every field
  // equal.
  for (const bool partial : {false, true}) {
    OutboxName read;
    const std::wstring text = partial ? PartialFileName(made) : OutboxFileName(made);
    if (ReadOutboxFileName(text, read) != (partial ? OutboxEntry::Partial : OutboxEntry::Kept) ||
        read.stamp != made.stamp || read.process != made.process || read.format != made.format)
      Add(problems, "an outbox name made does not read back");
  }
}

void AddFormatNameProblems(std::string& problems, const std::string& text) {
  std::string lower = text;
  // Lowercases ASCII letters only. FormatFromName must take "ocs" and "glpi" in any letter case
  // and nothing else, and FormatName must give the lowercase spelling back.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  FleetFormat format = FleetFormat::Glpi;
  const bool named = lower == "ocs" || lower == "glpi";
  if (FormatFromName(text, format) != named || (named && lower != FormatName(format)))
    Add(problems, "a format name read against its letters");
}

// Exactly YYYY-MM-DD-HH-MM-SS with the fields in their ranges; then the text that
// DeviceIdTimeText makes of them, and a device id of the OCS server's shape.
void AddDeviceIdTimeProblems(std::string& problems, const std::wstring& text) {
  bool shape = text.size() == 19;
  for (std::size_t at = 0; shape && at < text.size(); ++at)
    shape = at % 3 == 1 && at > 1 ? text[at] == L'-' : IsDigit(text[at]);
  // The ranges do not depend on the month, so day 31 in any month is in range, and any four digits
  // make a year.
  const bool ranges = shape && Number(text, 5, 2) >= 1 && Number(text, 5, 2) <= 12 &&
                      Number(text, 8, 2) >= 1 && Number(text, 8, 2) <= 31 && Number(text, 11, 2) <= 23 &&
                      Number(text, 14, 2) <= 59 && Number(text, 17, 2) <= 59;
  if (IsDeviceIdTime(text) != ranges) {
    Add(problems, std::string("a device id time ") + (ranges ? "refused" : "taken") + " against its shape");
    return;
  }
  if (!ranges)
    return;
  // Fields taken as a device id time must make the same text again.
  if (DeviceIdTimeText(Number(text, 0, 4), Number(text, 5, 2), Number(text, 8, 2), Number(text, 11, 2),
                       Number(text, 14, 2), Number(text, 17, 2)) != text)
    Add(problems, "a device id time that its fields do not make again");
  // ^.+-\d{4}(-\d{2}){5}$, as the OCS server checks it.
  const std::wstring id = DeviceId(L"host", text);
  // "host-" followed by the 19-character time, with dashes at positions 9, 12, 15, 18 and 21 of
  // the id.
  bool form = id.size() == 4 + 1 + 19 && id.compare(0, 5, L"host-") == 0;
  for (std::size_t at = 5; form && at < id.size(); ++at)
    form = (at - 5) % 3 == 1 && at > 6 ? id[at] == L'-' : IsDigit(id[at]);
  if (!form)
    Add(problems, "a device id that is not <name>-YYYY-MM-DD-HH-MM-SS");
}

void AddAgentIdProblems(std::string& problems, const std::wstring& text) {
  // 36 characters in groups of 8-4-4-4-12: lowercase hex digits, with dashes at 8, 13, 18 and 23.
  // Uppercase hex does not fit the shape.
  bool shape = text.size() == 36;
  for (std::size_t at = 0; shape && at < text.size(); ++at) {
    const bool dash = at == 8 || at == 13 || at == 18 || at == 23;
    shape = dash ? text[at] == L'-' : IsDigit(text[at]) || (text[at] >= L'a' && text[at] <= L'f');
  }
  if (IsAgentId(text) != shape)
    Add(problems, std::string("an agent id ") + (shape ? "refused" : "taken") + " against its shape");
}

// A time of the first bytes: DeviceIdTimeText makes the server's shape, taken exactly when the
// fields (their last digits) are in range.
void AddMadeTimeProblems(std::string& problems, const std::uint8_t* data, std::size_t size) {
  unsigned fields[6];
  // The year comes from bytes 0–1 (little-endian) and each other field from one byte. Values up to
  // 65535 and 255 therefore reach DeviceIdTimeText.
  fields[0] = ByteAt(data, size, 0) | (unsigned{ByteAt(data, size, 1)} << 8);
  for (std::size_t i = 1; i < 6; ++i)
    fields[i] = ByteAt(data, size, i + 1);
  const std::wstring text =
      DeviceIdTimeText(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  // Only the last two digits decide the range. A month of 113 ends in 13 and is out of range; a
  // month of 101 ends in 01 and is in range.
  const bool ranges = fields[1] % 100 >= 1 && fields[1] % 100 <= 12 && fields[2] % 100 >= 1 &&
                      fields[2] % 100 <= 31 && fields[3] % 100 <= 23 && fields[4] % 100 <= 59 &&
                      fields[5] % 100 <= 59;
  // Whatever the fields are, the text must be 19 characters long.
  if (text.size() != 19 || IsDeviceIdTime(text) != ranges)
    Add(problems, "a device id time made of fields is not the server's shape");
}

// Compares every parsed part except the text.
bool SameUrl(const ServerUrl& a, const ServerUrl& b) {
  return a.secure == b.secure && a.host == b.host && a.port == b.port && a.path == b.path;
}

// A URL taken: its text as given, nothing the rules refuse, and parts that make a URL again.
void AddTakenUrlProblems(std::string& problems, const std::wstring& text, const ServerUrl& url) {
  if (url.text != text)
    Add(problems, "a URL taken whose text is not the text given");
  // Characters that no URL taken may hold: anything at or below U+0020 (controls and the space),
  // DEL, '#' and '@'.
  const auto refused = [](wchar_t c) { return c <= L' ' || c == 0x7F || c == L'#' || c == L'@'; };
  if (text.size() > MaxUrlLength || std::any_of(text.begin(), text.end(), refused))
    Add(problems, "a URL taken that is long or holds a blank, a fragment or a user name");
  if (url.host.empty() || url.port == 0 || url.path.empty() || url.path[0] != L'/')
    Add(problems, "a URL taken without a host, a port or a path that begins with /");
  // The rebuilt URL always spells out the port. A rebuild longer than MaxUrlLength is skipped,
  // because it could be refused for its length alone.
  const std::wstring rebuilt = std::wstring(url.secure ? L"https" : L"http") + L"://" + url.host + L":" +
                               std::to_wstring(url.port) + url.path;
  if (rebuilt.size() > MaxUrlLength)
    return;
  ServerUrl again;
  std::string problem;
  // The rebuilt URL must parse to the same parts and choose the same format as the original.
  if (!ParseServerUrl(rebuilt, again, problem) || !SameUrl(url, again) ||
      FormatForUrl(again) != FormatForUrl(url))
    Add(problems, "the parts of a URL taken make a URL that is not taken with the same parts: " + problem);
}

} // namespace

std::string OutboxNameInputProblems(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string problems;
  // The same bytes are read three ways; the helpers share only the problems string.
  AddOutboxNameProblems(problems, WideText(bytes));
  AddFormatNameProblems(problems, bytes);
  AddMadeNameProblems(problems, data, size);
  return problems;
}

std::string DeviceIdInputProblems(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::wstring text = WideText(bytes);
  std::string problems;
  AddDeviceIdTimeProblems(problems, text);
  AddAgentIdProblems(problems, text);
  AddMadeTimeProblems(problems, data, size);
  return problems;
}

std::string ServerUrlInputProblems(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::wstring text = WideText(bytes);
  std::string problems;
  // Preset parts, so that a refused parse that writes any of them is caught.
  const ServerUrl untouched{L"unchanged", true, L"unchanged", 1, L"/unchanged"};
  ServerUrl url = untouched;
  std::string problem = "unchanged";
  const bool taken = ParseServerUrl(text, url, problem);
  // A reason must be given exactly when the URL is refused.
  if (taken != problem.empty())
    Add(problems, "a URL " + std::string(taken ? "taken with" : "refused without") + " a reason: " + problem);
  if (std::any_of(problem.begin(), problem.end(), IsControl) || problem.size() > 200)
    Add(problems, "a URL's problem that is long or not one line");
  if (taken)
    AddTakenUrlProblems(problems, text, url);
  else if (url.text != untouched.text || !SameUrl(url, untouched))
    Add(problems, "a URL refused that changed the URL");
  // The split alone: the scheme begins the text, the path and the extra end it.
  UrlParts parts;
  // An empty result from SplitUrl is taken as success. Only then are the parts checked against
  // their places in the text.
  if (SplitUrl(text, parts).empty()) {
    const std::wstring tail = parts.path + parts.extra;
    if (text.compare(0, parts.scheme.size() + 3, parts.scheme + L"://") != 0 || tail.size() > text.size() ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0 ||
        text.find(parts.host) == std::wstring::npos)
      Add(problems, "a URL split into parts that are not where the text has them");
  }
  return problems;
}

} // namespace TestSupport
