#pragma once
// Sends one report's body to a fleet server as its agents do, and says whether the server stored
// it. The body is compressed with zlib's compress() and POSTed with the format's headers:
//   OCS   Content-Type: application/x-compress
//   GLPI  Content-Type: application/x-compress-zlib, GLPI-Agent-ID: <agent id>, Pragma: no-cache
// and the User-Agent given. The answer is judged by JudgeAnswer (ServerAnswer.h).

#include "host/delivery/FleetFormat.h"
#include "host/delivery/ServerUrl.h"

#include <string>

struct FleetServer {
  ServerUrl url;
  FleetFormat format = FleetFormat::Ocs;
  std::wstring userAgent;
  std::wstring agentId; // GLPI only
  unsigned long timeoutMilliseconds = 60000;
};

struct SendOutcome {
  enum class Kind {
    Stored,     // the server confirmed it
    Refused,    // the server answered no: this report may be at fault, others may pass
    Unreadable, // the answer is none of the server's
    Unreachable // no answer at all (server down, timeout, broken connection): nothing else will pass
  };
  Kind kind = Kind::Unreachable;
  std::string text; // Stored: how the server put it ("OCS: NO_ACCOUNT_UPDATE"); otherwise why
};

// Never throws for what the network or the server does; throws std::bad_alloc when memory runs
// out.
SendOutcome SendReport(const FleetServer& server, const std::string& body);
