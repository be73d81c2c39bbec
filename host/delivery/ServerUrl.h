#pragma once
// The address of a fleet server: an http or https URL with a host, checked before anything is
// collected so that a malformed one is a usage error and never a report kept for nowhere.

#include "host/delivery/FleetFormat.h"
#include "host/delivery/UrlParts.h"

#include <string>

struct ServerUrl {
  std::wstring text;   // the URL as given
  bool secure = false; // https
  std::wstring host;   // a name or an address (an IPv6 address in brackets)
  unsigned short port = 0;
  std::wstring path; // the path and the query, "/" at least
};

// Splits the text (SplitUrl) and checks its parts (CheckUrlParts); false with the reason when it
// is malformed. Pure code: it builds natively and is fuzzed.
bool ParseServerUrl(const std::wstring& text, ServerUrl& url, std::string& problem);

// The format of a server named without one: OCS for a path ending in "/ocsinventory" (any case,
// one trailing slash allowed), GLPI otherwise.
FleetFormat FormatForUrl(const ServerUrl& url);
