#pragma once
// A server URL's text split into its parts, and the check of the parts: pure code, apart from
// the sending (HttpPost.h), so that it builds natively and is fuzzed.

#include <cstddef>
#include <string>

// The parts of "scheme://[user[:password]@]host[:port][/path][?query]".
struct UrlParts {
  std::wstring scheme; // "http", "https", or what else the text began with
  std::wstring host;
  unsigned port = 0; // the scheme's own (80, 443) when the text names none; 0 for another scheme
  bool hasUserName = false;
  bool hasPassword = false;
  std::wstring path;  // as given, possibly empty
  std::wstring extra; // the query and the fragment: "?a=b#c"
};

// The longest URL taken: longer ones are refused as malformed.
constexpr std::size_t MaxUrlLength = 2048;

// Splits the text into its parts: the scheme ends at the first ":", which "//" follows; the
// authority at the first "/", "?" or "#"; a user name (even an empty one) is what comes before
// an "@" in it, a password what follows a ":" in that; an IPv6 host is in brackets; the port is
// decimal (one past 65535 stands for every larger number). Empty text when the text has those
// parts, else why it is no URL ("it is no URL (no scheme)"). The parts are not checked.
std::string SplitUrl(const std::wstring& text, UrlParts& parts);

// Empty text when the URL text and its parts make an address to send to, else the reason ("the
// scheme is not http or https"). Refused: other schemes; no host; a host with characters no host
// name or address has; port 0; a user name or password in the URL (it would be sent in the clear
// and kept in logs and task definitions); a fragment; white space or control characters anywhere;
// more than MaxUrlLength characters.
std::string CheckUrlParts(const std::wstring& text, const UrlParts& parts);
