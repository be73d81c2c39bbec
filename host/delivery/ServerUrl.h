#pragma once
// The address of a fleet server: an http or https URL with a host, checked before anything is
// collected so that a malformed one is a usage error and never a report kept for nowhere.

#include "host/delivery/FleetFormat.h"

#include <string>

struct ServerUrl {
  std::wstring text;   // the URL as given
  bool secure = false; // https
  std::wstring host;   // a name or an address (an IPv6 address in brackets)
  unsigned short port = 0;
  std::wstring path; // the path and the query, "/" at least
};

// What WinHttpCrackUrl found in a URL.
struct UrlParts {
  std::wstring scheme; // "http", "https", or what else the text began with
  std::wstring host;
  unsigned port = 0;
  bool hasUserName = false;
  bool hasPassword = false;
  std::wstring path;  // as given, possibly empty
  std::wstring extra; // the query and the fragment: "?a=b#c"
};

// The longest URL taken: longer ones are refused as malformed.
constexpr std::size_t MaxUrlLength = 2048;

// Pure: empty text when the URL text and its parts make an address to send to, else the reason
// ("the scheme is not http or https"). Refused: other schemes; no host; a host with characters
// no host name or address has; port 0; a user name or password in the URL (it would be sent in
// the clear and kept in logs and task definitions); a fragment; white space or control
// characters anywhere; more than MaxUrlLength characters.
std::string CheckUrlParts(const std::wstring& text, const UrlParts& parts);

// Cracks the text with WinHttpCrackUrl and checks it; false with the reason when it is malformed.
bool ParseServerUrl(const std::wstring& text, ServerUrl& url, std::string& problem);

// The format of a server named without one: OCS for a path ending in "/ocsinventory" (any case,
// one trailing slash allowed), GLPI otherwise.
FleetFormat FormatForUrl(const ServerUrl& url);
