#pragma once
// One HTTP POST through WinHTTP: the request goes out whole, the answer's status and body come
// back whole. Failures of the exchange itself (no connection, a timeout, a broken or oversized
// answer) are thrown as Tavrin::Native::Exception with the HRESULT of the WinHTTP error and a text
// that says what went wrong; an HTTP error status is an answer, not a failure.
//
// Settings, the same for every request:
// - the proxy is the machine's WinHTTP proxy (WINHTTP_ACCESS_TYPE_DEFAULT_PROXY: what
//   "netsh winhttp set proxy" sets), which is what a service or a scheduled task running as
//   SYSTEM has; the user's browser settings are not read;
// - https: the system checks the server's certificate (name, dates, trust) and a failed check
//   fails the request; nothing turns the check off;
// - redirects are never followed: a POST redirected would be sent again elsewhere, or turned into
//   a GET; a 3xx comes back as the answer;
// - every step (name resolution, connection, sending, waiting for each part of the answer) may
//   take at most the timeout.

#include "host/delivery/ServerUrl.h"

#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
  ServerUrl url;
  std::wstring userAgent;
  std::vector<std::pair<std::wstring, std::wstring>> headers; // name, value
  std::string body;
  unsigned long timeoutMilliseconds = 60000;
};

struct HttpAnswer {
  unsigned long status = 0;
  std::string body;
};

// Sends the request and reads the answer whole. An answer body longer than maxBodySize is refused
// (thrown with the code of ERROR_FILE_TOO_LARGE) before more of it is read.
HttpAnswer HttpPost(const HttpRequest& request, std::size_t maxBodySize);

// A WinHTTP (or other Windows) error number in words: "the server cannot be reached
// (connection refused)" for ERROR_WINHTTP_CANNOT_CONNECT (12029), for example; the number itself
// for errors without words of ours.
std::string TransportErrorText(unsigned long error);
