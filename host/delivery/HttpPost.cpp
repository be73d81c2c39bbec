/*
 * Performs one blocking POST through a chain of three WinHTTP handles (session, connection and
 * request), each owned by an InternetHandle so that a throw closes those already made. HttpPost
 * sets the timeouts and options, adds the headers, sends the body in one call, waits for the
 * answer's head and reads the status. ReadBody then drains the body under the size limit. Every
 * failed call becomes a thrown Exception through Check, with its text from TransportErrorText.
 */
#include "host/delivery/HttpPost.h"

#include "native/core/Exception.h"
#include "native/core/NUniqueHandle.h"
#include "native/text/Utf8.h"

#include <windows.h>
#include <winsock2.h>

#include <winhttp.h>

#include <algorithm>
#include <climits>

namespace {

// WinHttpCloseHandle, keeping the thread's last error as the other owners do.
void CloseInternetHandle(void* handle) noexcept {
  // Keeps a close from changing the error that code reading GetLastError afterwards would see.
  const DWORD error = GetLastError();
  WinHttpCloseHandle(handle);
  SetLastError(error);
}

// The session, the connection and the request: one owner each, closed in reverse order.
using InternetHandle =
    Tavrin::Native::NUniqueHandle<Tavrin::Native::NHandleTraits<void*, CloseInternetHandle>>;

[[noreturn]] void ThrowTransportError(DWORD error) {
  throw Tavrin::Native::Exception(static_cast<long>(HRESULT_FROM_WIN32(error)),
                                  FromUtf8(TransportErrorText(error)).c_str());
}

[[noreturn]] void ThrowAnswerTooLong(std::size_t maxBodySize) {
  // The limit is shown in whole megabytes by shifting away 20 bits: 8388608 bytes shows as 8 MB.
  throw Tavrin::Native::Exception(
      static_cast<long>(HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)),
      (L"the server's answer is longer than " + std::to_wstring(maxBodySize >> 20) + L" MB").c_str());
}

// For the WinHTTP calls that report failure by their result.
void Check(bool succeeded) {
  if (!succeeded)
    ThrowTransportError(GetLastError());
}

// Each pair becomes "name: value" followed by CRLF, the block form WinHttpAddRequestHeaders takes;
// no headers give empty text.
std::wstring HeaderLines(const std::vector<std::pair<std::wstring, std::wstring>>& headers) {
  std::wstring lines;
  for (const auto& [name, value] : headers)
    lines.append(name).append(L": ").append(value).append(L"\r\n");
  return lines;
}

unsigned long QueryNumber(HINTERNET request, DWORD query, bool& present) {
  DWORD number = 0;
  DWORD size = sizeof(number);
  // Callers must check present, since the returned number means nothing when the header is missing
  // or not numeric.
  present = WinHttpQueryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                                &number, &size, WINHTTP_NO_HEADER_INDEX) != FALSE;
  return number;
}

std::string ReadBody(HINTERNET request, std::size_t maxBodySize) {
  bool hasLength = false;
  const unsigned long length = QueryNumber(request, WINHTTP_QUERY_CONTENT_LENGTH, hasLength);
  // A declared length over the limit is refused before any byte is read; without a length, the
  // check happens chunk by chunk below.
  if (hasLength && length > maxBodySize)
    ThrowAnswerTooLong(maxBodySize);
  std::string body;
  for (;;) {
    DWORD available = 0;
    Check(WinHttpQueryDataAvailable(request, &available) != FALSE);
    // No bytes available marks the end of the body.
    if (available == 0)
      return body;
    // Comparing against the room left, rather than adding, cannot overflow; body.size() never
    // exceeds maxBodySize because each chunk passed this test.
    if (available > maxBodySize - body.size())
      ThrowAnswerTooLong(maxBodySize);
    const std::size_t before = body.size();
    body.resize(before + available);
    DWORD read = 0;
    Check(WinHttpReadData(request, &body[before], available, &read) != FALSE);
    // Shrinks to the bytes actually read, and a read of zero also ends the body.
    body.resize(before + read);
    if (read == 0)
      return body;
  }
}

} // namespace

std::string TransportErrorText(unsigned long error) {
  static const struct {
    unsigned long error;
    const char* text;
  } texts[] = {
      {ERROR_WINHTTP_TIMEOUT, "the server did not answer in time"},
      // Wine's WinHTTP reports the answer's timeout as the socket's (measured, Wine 8).
      {WSAETIMEDOUT, "the server did not answer in time"},
      {ERROR_WINHTTP_NAME_NOT_RESOLVED, "the server's name cannot be resolved"},
      {ERROR_WINHTTP_CANNOT_CONNECT, "the server cannot be reached"},
      {ERROR_WINHTTP_CONNECTION_ERROR, "the connection to the server was broken"},
      {ERROR_WINHTTP_INVALID_SERVER_RESPONSE, "the server gave no HTTP answer"},
      {ERROR_WINHTTP_SECURE_FAILURE, "the server's certificate was not accepted"},
      {ERROR_WINHTTP_SECURE_INVALID_CA, "the server's certificate is not from a trusted authority"},
      {ERROR_WINHTTP_SECURE_CERT_DATE_INVALID, "the server's certificate has expired or is not valid yet"},
      {ERROR_WINHTTP_SECURE_CERT_CN_INVALID, "the server's certificate names another host"},
      {ERROR_WINHTTP_SECURE_CERT_REV_FAILED, "the server's certificate could not be checked for revocation"},
      {ERROR_WINHTTP_SECURE_CERT_REVOKED, "the server's certificate is revoked"},
      {ERROR_WINHTTP_SECURE_CHANNEL_ERROR, "the secure connection to the server failed"},
      {ERROR_WINHTTP_OPERATION_CANCELLED, "the exchange with the server was cancelled"},
      {ERROR_WINHTTP_AUTODETECTION_FAILED, "the proxy could not be found"},
      {ERROR_WINHTTP_UNRECOGNIZED_SCHEME, "the URL's scheme is not http or https"},
      {ERROR_WINHTTP_INVALID_URL, "the URL is not valid"},
  };
  // WinHTTP errors lie in their own range, so the label names the family of the number: 12029
  // gives " (WinHTTP error 12029)".
  const bool winHttp = error > WINHTTP_ERROR_BASE && error <= WINHTTP_ERROR_LAST;
  const std::string number =
      (winHttp ? " (WinHTTP error " : " (Windows error ") + std::to_string(error) + ")";
  for (const auto& entry : texts) {
    if (entry.error == error)
      return entry.text + number;
  }
  // Numbers without an entry get a general sentence with the number appended.
  return "the exchange with the server failed" + number;
}

HttpAnswer HttpPost(const HttpRequest& request, std::size_t maxBodySize) {
  // The body length must fit the DWORD sizes WinHttpSendRequest takes; a longer body is thrown as
  // out of memory.
  if (request.body.size() > ULONG_MAX)
    ThrowTransportError(ERROR_NOT_ENOUGH_MEMORY);
  const InternetHandle session(WinHttpOpen(request.userAgent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  Check(session.IsValid());
  // Capped at INT_MAX because WinHttpSetTimeouts takes int; the same value serves for resolving,
  // connecting, sending and receiving.
  const int timeout = static_cast<int>(std::min<unsigned long>(request.timeoutMilliseconds, INT_MAX));
  Check(WinHttpSetTimeouts(session.Get(), timeout, timeout, timeout, timeout) != FALSE);
  const InternetHandle connection(
      WinHttpConnect(session.Get(), request.url.host.c_str(), request.url.port, 0));
  Check(connection.IsValid());
  const InternetHandle exchange(WinHttpOpenRequest(connection.Get(), L"POST", request.url.path.c_str(),
                                                   nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                   request.url.secure ? WINHTTP_FLAG_SECURE : 0));
  Check(exchange.IsValid());
  // The wait for the answer's head has a timeout of its own, which WinHttpSetTimeouts leaves alone
  // under Wine (measured: a server that never answered held the request until it closed).
  DWORD answerTimeout = static_cast<DWORD>(timeout);
  Check(WinHttpSetOption(exchange.Get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &answerTimeout,
                         sizeof(answerTimeout)) != FALSE);
  DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  Check(WinHttpSetOption(exchange.Get(), WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof(redirects)) !=
        FALSE);
  const std::wstring headers = HeaderLines(request.headers);
  // ADD with REPLACE sets each given header, replacing one of the same name if present.
  if (!headers.empty())
    Check(WinHttpAddRequestHeaders(exchange.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                                   WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE) != FALSE);
  const DWORD size = static_cast<DWORD>(request.body.size());
  // The total length equals the part sent here, so the whole body goes in this one call and no
  // WinHttpWriteData follows.
  Check(WinHttpSendRequest(exchange.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                           const_cast<char*>(request.body.data()), size, size, 0) != FALSE);
  Check(WinHttpReceiveResponse(exchange.Get(), nullptr) != FALSE);
  HttpAnswer answer;
  bool hasStatus = false;
  answer.status = QueryNumber(exchange.Get(), WINHTTP_QUERY_STATUS_CODE, hasStatus);
  // An answer whose status code cannot be read counts as no HTTP answer at all.
  if (!hasStatus)
    ThrowTransportError(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
  answer.body = ReadBody(exchange.Get(), maxBodySize);
  return answer;
}
