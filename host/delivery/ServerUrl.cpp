#include "host/delivery/ServerUrl.h"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <cwctype>

namespace {

bool IsBlankOrControl(wchar_t c) { return c <= L' ' || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0xA0; }

// Letters, digits and the marks of host names and addresses: "-", ".", "_", and ":", "[", "]" for
// IPv6.
bool IsHostCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
         c == L'.' || c == L'_' || c == L':' || c == L'[' || c == L']';
}

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

} // namespace

std::string CheckUrlParts(const std::wstring& text, const UrlParts& parts) {
  if (text.size() > MaxUrlLength)
    return "it is longer than " + std::to_string(MaxUrlLength) + " characters";
  if (std::any_of(text.begin(), text.end(), IsBlankOrControl))
    return "it holds white space or control characters";
  const std::wstring scheme = Lower(parts.scheme);
  if (scheme != L"http" && scheme != L"https")
    return "the scheme is not http or https";
  if (parts.host.empty())
    return "it names no host";
  if (!std::all_of(parts.host.begin(), parts.host.end(), IsHostCharacter))
    return "the host is no host name or address";
  if (parts.port == 0 || parts.port > 65535)
    return "the port is not between 1 and 65535";
  if (parts.hasUserName || parts.hasPassword)
    return "it holds a user name or password";
  if (text.find(L'#') != std::wstring::npos)
    return "it holds a fragment (#)";
  return std::string();
}

bool ParseServerUrl(const std::wstring& text, ServerUrl& url, std::string& problem) {
  if (text.empty()) {
    problem = "no URL";
    return false;
  }
  if (text.size() > MaxUrlLength) {
    problem = CheckUrlParts(text, UrlParts());
    return false;
  }
  // Lengths that are not 0 with no buffers: WinHttpCrackUrl points each part into the text.
  URL_COMPONENTS components = {};
  components.dwStructSize = sizeof(components);
  components.dwSchemeLength = components.dwHostNameLength = components.dwUserNameLength =
      components.dwPasswordLength = components.dwUrlPathLength = components.dwExtraInfoLength = ~DWORD(0);
  if (!WinHttpCrackUrl(text.c_str(), static_cast<DWORD>(text.size()), 0, &components)) {
    const DWORD error = GetLastError();
    problem = error == ERROR_WINHTTP_UNRECOGNIZED_SCHEME
                  ? "the scheme is not http or https"
                  : "it is no URL (WinHTTP error " + std::to_string(error) + ")";
    return false;
  }
  const auto part = [](const wchar_t* at, DWORD length) {
    return at ? std::wstring(at, length) : std::wstring();
  };
  UrlParts parts;
  parts.scheme = part(components.lpszScheme, components.dwSchemeLength);
  parts.host = part(components.lpszHostName, components.dwHostNameLength);
  parts.port = components.nPort;
  parts.hasUserName = components.lpszUserName && components.dwUserNameLength > 0;
  parts.hasPassword = components.lpszPassword && components.dwPasswordLength > 0;
  parts.path = part(components.lpszUrlPath, components.dwUrlPathLength);
  parts.extra = part(components.lpszExtraInfo, components.dwExtraInfoLength);
  problem = CheckUrlParts(text, parts);
  if (!problem.empty())
    return false;
  url.text = text;
  url.secure = Lower(parts.scheme) == L"https";
  url.host = parts.host;
  url.port = static_cast<unsigned short>(parts.port);
  url.path = (parts.path.empty() ? L"/" : parts.path) + parts.extra;
  return true;
}

FleetFormat FormatForUrl(const ServerUrl& url) {
  std::wstring path = Lower(url.path.substr(0, url.path.find(L'?')));
  if (!path.empty() && path.back() == L'/')
    path.pop_back();
  const std::wstring ending = L"/ocsinventory";
  const bool ocs =
      path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
  return ocs ? FleetFormat::Ocs : FleetFormat::Glpi;
}
