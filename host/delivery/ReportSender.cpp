/*
 * Sends one report: the format's request is built around the zlib-compressed body and posted, and
 * what comes back is mapped onto a SendOutcome. An exception from the post makes the outcome
 * Unreachable, except an answer too large to take, which is Unreadable. An answer received is
 * judged by JudgeAnswer, whose Stored and Refused pass through as they are.
 */
#include "host/delivery/ReportSender.h"

#include "host/delivery/HttpPost.h"
#include "host/delivery/ServerAnswer.h"
#include "host/delivery/Zlib.h"
#include "native/core/Exception.h"
#include "native/text/Utf8.h"

#include <windows.h>

namespace {

HttpRequest Request(const FleetServer& server, const std::string& body) {
  HttpRequest request;
  request.url = server.url;
  request.userAgent = server.userAgent;
  request.timeoutMilliseconds = server.timeoutMilliseconds;
  if (server.format == FleetFormat::Ocs) {
    request.headers = {{L"Content-Type", L"application/x-compress"}};
  } else {
    request.headers = {{L"Content-Type", L"application/x-compress-zlib"},
                       {L"GLPI-Agent-ID", server.agentId},
                       {L"Pragma", L"no-cache"}};
  }
  request.body = ZlibCompress(body);
  return request;
}

} // namespace

SendOutcome SendReport(const FleetServer& server, const std::string& body) {
  HttpAnswer answer;
  try {
    // MaxAnswerSize caps the answer taken; a longer one comes back as an exception with
    // ERROR_FILE_TOO_LARGE.
    answer = HttpPost(Request(server, body), MaxAnswerSize);
  } catch (const Tavrin::Native::Exception& error) {
    // An answer too long to take is an answer, not the server's absence.
    const bool unreadable = error.code == HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    return {unreadable ? SendOutcome::Kind::Unreadable : SendOutcome::Kind::Unreachable,
            ToUtf8(error.message)};
  }
  const AnswerVerdict verdict = JudgeAnswer(server.format, answer.status, answer.body);
  switch (verdict.kind) {
  case AnswerVerdict::Kind::Stored:
    return {SendOutcome::Kind::Stored, verdict.text};
  case AnswerVerdict::Kind::Refused:
    return {SendOutcome::Kind::Refused, verdict.text};
  case AnswerVerdict::Kind::Unreadable:
    break;
  }
  // Reached for Unreadable, and for any verdict the switch does not list.
  return {SendOutcome::Kind::Unreadable, verdict.text};
}
