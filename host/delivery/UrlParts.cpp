/*
 * Splits a URL's text into scheme, user part, host, port, path and the rest, then judges those
 * parts in a separate step: SplitUrl only finds the boundaries, and CheckUrlParts decides what is
 * acceptable. Schemes are compared without regard to case, and hosts are checked by character
 * class only. Ports stop at 65536, so an overflowing number still fails the range check instead of
 * wrapping.
 */
#include "host/delivery/UrlParts.h"

#include <algorithm>
#include <cwctype>

namespace {

// Blanks, C0 and C1 controls, DEL and the no-break space count; characters above 0xA0 pass.
bool IsBlankOrControl(wchar_t c) { return c <= L' ' || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0xA0; }

// Letters, digits and the marks of host names and addresses: "-", ".", "_", and ":", "[", "]" for
// IPv6.
bool IsHostCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
         c == L'.' || c == L'_' || c == L':' || c == L'[' || c == L']';
}

// The scheme is the name given, in any case.
bool IsScheme(const std::wstring& scheme, const std::wstring& name) {
  return std::equal(scheme.begin(), scheme.end(), name.begin(), name.end(), [](wchar_t a, wchar_t b) {
    // Only the scheme is lowered, so the name must be passed in lower case; the four-iterator
    // std::equal also fails on unequal lengths, so "httpx" is not "http".
    return std::towlower(static_cast<std::wint_t>(a)) == static_cast<std::wint_t>(b);
  });
}

// Digits only, at least one; more than 65535 is 65536.
bool ReadPort(const std::wstring& text, unsigned& port) {
  port = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9')
      return false;
    // Clamping stops the value from wrapping: "99999" stays at 65536, which CheckUrlParts refuses,
    // rather than becoming a small valid port.
    port = std::min(port * 10 + static_cast<unsigned>(c - L'0'), 65536u);
  }
  // An empty port, as in "host:", is no number.
  return !text.empty();
}

} // namespace

std::string SplitUrl(const std::wstring& text, UrlParts& parts) {
  const std::size_t colon = text.find(L':');
  if (colon == std::wstring::npos || colon == 0)
    return "it is no URL (no scheme)";
  // In "a:" the compared part is empty and so differs from "//".
  if (text.compare(colon + 1, 2, L"//") != 0)
    return "it is no URL (no \"//\" after the scheme)";
  UrlParts found;
  found.scheme = text.substr(0, colon);
  const std::size_t begin = colon + 3;
  const std::size_t end = std::min(text.find_first_of(L"/?#", begin), text.size());
  std::wstring authority = text.substr(begin, end - begin);
  // The last "@" ends the user part, so an "@" inside a user name stays with it.
  const std::size_t at = authority.rfind(L'@');
  if (at != std::wstring::npos) {
    const std::size_t password = authority.find(L':');
    found.hasUserName = true;
    // "u:@h" has a user name but no password; "u:p@h" has both.
    found.hasPassword = password < at && password + 1 < at;
    authority.erase(0, at + 1);
  }
  // The host ends at its closing bracket, or at the first ":".
  std::size_t hostEnd = authority.find(L':');
  if (!authority.empty() && authority.front() == L'[') {
    hostEnd = authority.find(L']');
    if (hostEnd == std::wstring::npos)
      return "it is no URL (an IPv6 address without \"]\")";
    // hostEnd moves past "]", so the brackets stay in the host: "[::1]:8080" gives the host
    // "[::1]" and the port text "8080".
    ++hostEnd;
    if (hostEnd < authority.size() && authority[hostEnd] != L':')
      return "it is no URL (text after the IPv6 address)";
  }
  found.host = authority.substr(0, hostEnd);
  // Without a ":", find returned npos and substr took the whole authority as the host.
  if (hostEnd < authority.size()) {
    if (!ReadPort(authority.substr(hostEnd + 1), found.port))
      return "it is no URL (the port is no number)";
  } else {
    found.port = IsScheme(found.scheme, L"http") ? 80 : IsScheme(found.scheme, L"https") ? 443 : 0;
  }
  // The search starts where the authority ended; the path runs to the first "?" or "#".
  const std::size_t query = std::min(text.find_first_of(L"?#", end), text.size());
  found.path = text.substr(end, query - end);
  found.extra = text.substr(query);
  // parts is written only on success; after any error it keeps its previous content.
  parts = found;
  return std::string();
}

std::string CheckUrlParts(const std::wstring& text, const UrlParts& parts) {
  if (text.size() > MaxUrlLength)
    return "it is longer than " + std::to_string(MaxUrlLength) + " characters";
  // The whole text is scanned, so a blank in the path or query is refused too.
  if (std::any_of(text.begin(), text.end(), IsBlankOrControl))
    return "it holds white space or control characters";
  if (!IsScheme(parts.scheme, L"http") && !IsScheme(parts.scheme, L"https"))
    return "the scheme is not http or https";
  if (parts.host.empty())
    return "it names no host";
  if (!std::all_of(parts.host.begin(), parts.host.end(), IsHostCharacter))
    return "the host is no host name or address";
  if (parts.port == 0 || parts.port > 65535)
    return "the port is not between 1 and 65535";
  if (parts.hasUserName || parts.hasPassword)
    return "it holds a user name or password";
  // The whole text is searched because extra holds the fragment together with the query.
  if (text.find(L'#') != std::wstring::npos)
    return "it holds a fragment (#)";
  return std::string();
}
