/*
 * Turns a server URL's text into a ServerUrl by splitting it (SplitUrl) and checking the parts
 * (CheckUrlParts), then chooses the fleet format from the resulting path.
 */
#include "host/delivery/ServerUrl.h"

#include <algorithm>
#include <cwctype>

namespace {

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

} // namespace

bool ParseServerUrl(const std::wstring& text, ServerUrl& url, std::string& problem) {
  if (text.empty()) {
    problem = "no URL";
    return false;
  }
  // The text is too long to split, but CheckUrlParts with empty parts still names the length,
  // because that is its first test.
  if (text.size() > MaxUrlLength) {
    problem = CheckUrlParts(text, UrlParts());
    return false;
  }
  UrlParts parts;
  problem = SplitUrl(text, parts);
  if (!problem.empty())
    return false;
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
  // Only what comes before "?" is matched, so "/OCSInventory/?x=1" is lowered to "/ocsinventory/",
  // loses its slash and counts as OCS.
  std::wstring path = Lower(url.path.substr(0, url.path.find(L'?')));
  if (!path.empty() && path.back() == L'/')
    path.pop_back();
  const std::wstring ending = L"/ocsinventory";
  const bool ocs =
      path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
  return ocs ? FleetFormat::Ocs : FleetFormat::Glpi;
}
