#pragma once
// What a fleet server's answer to a report means. Pure code over the answer's bytes (no platform
// call): the OCS reply document, the GLPI answer object, and the verdict on a whole answer.

#include "host/delivery/FleetFormat.h"

#include <cstddef>
#include <string>

// The text of the RESPONSE element that is a child of the root element REPLY, white space around
// it trimmed: its CDATA sections are text, its comments and processing instructions none. The
// document may begin with a byte order mark, an XML declaration, white space, comments and
// declarations (<!DOCTYPE ...>); REPLY's children come in any order, with attributes and nested
// elements. False for anything else: no REPLY root, no RESPONSE or two of them, a RESPONSE holding
// elements, tags that do not nest, text or a CDATA section outside the root, a declaration inside
// the root or after it, or a document cut short.
bool ParseOcsReply(const std::string& xml, std::string& response);

// A GLPI server's answer object.
struct GlpiAnswer {
  enum class Status { Ok, Error, Unreadable };
  Status status = Status::Unreadable;
  std::string message; // the error's "message", when it is text
};
// {"status": "ok", ...} is Ok and {"status": "error", "message": "..."} Error (the message may be
// missing); anything else, JSON or not, is Unreadable.
GlpiAnswer ParseGlpiAnswer(const std::string& json);

// The largest answer taken from a server, and the largest an OCS reply may inflate to: a real
// reply is a few hundred bytes.
constexpr std::size_t MaxAnswerSize = 64u << 20;
constexpr std::size_t MaxInflatedReplySize = 1u << 20;

// The verdict on a server's answer: stored (and how the server put it), refused (the server said
// no), or unreadable (an answer that is none of the server's).
struct AnswerVerdict {
  enum class Kind { Stored, Refused, Unreadable };
  Kind kind = Kind::Unreadable;
  std::string text; // Stored: "OCS: NO_ACCOUNT_UPDATE", "GLPI: ok"; otherwise why
};

// OCS: HTTP 200 and a zlib-compressed reply whose RESPONSE is NO_ACCOUNT_UPDATE (a new computer)
// or ACCOUNT_UPDATE (a known one): the server sends them only after it stored the inventory.
// Another status is a refusal; a 200 whose body is no such reply is unreadable. GLPI: a status
// "ok" answer with a 2xx status; a status "error" answer, or any 4xx or 5xx, is a refusal (with the
// server's message when it gave one); everything else is unreadable. A 3xx is a refusal: redirects
// are not followed.
AnswerVerdict JudgeAnswer(FleetFormat format, unsigned long httpStatus, const std::string& body);

// At most maxBytes of a text from outside, on one line: control characters become "?", and a cut
// text ends in "...". The cut never splits a UTF-8 sequence.
std::string OneLine(const std::string& text, std::size_t maxBytes);
