/*
 * Opens the machine key once and turns each policy value into a field. Reading stops with an
 * Exception carrying ERROR_INVALID_DATA at the first present value that is unusable. A key that
 * does not exist gives a policy with nothing set, and any other failure to open it is thrown with
 * its Windows error. A missing value stays unset; a present one must be non-empty text within its
 * length and pass its own check.
 */
#include "host/delivery/FleetPolicy.h"

#include "host/delivery/MachineKey.h"
#include "host/delivery/Outbox.h"
#include "native/core/Exception.h"
#include "native/registry/NRegistryKey.h"
#include "native/text/Utf8.h"

#include <windows.h>

namespace {

[[noreturn]] void Refuse(const wchar_t* name, const std::string& problem) {
  throw Tavrin::Native::Exception(
      static_cast<long>(HRESULT_FROM_WIN32(ERROR_INVALID_DATA)),
      FromUtf8("the policy value " + ValueFullName(name) + " " + problem).c_str());
}

// The value's text, or empty text when it is missing; refused when it is there but not usable.
std::wstring PolicyText(const Tavrin::Native::NRegistryKey& key, const wchar_t* name, bool expandable,
                        std::size_t maxLength) {
  const KeyText value = ReadKeyText(key, name, expandable, maxLength);
  if (value.result == KeyText::Result::Missing)
    return std::wstring();
  // Any result other than Missing or Text, such as another type, a text too long or an unreadable
  // value, is refused with the reason KeyTextProblem puts in words.
  if (value.result != KeyText::Result::Text)
    Refuse(name, KeyTextProblem(value, maxLength));
  if (value.text.empty())
    Refuse(name, "is empty");
  return value.text;
}

// "C:\..." or "\\server\share\...": the outbox is never relative to wherever the run started.
bool IsAbsolutePath(const std::wstring& path) {
  // "C:\Data" passes the drive test and "\\srv\share" the share test, while "C:Data" and "Data"
  // fail both.
  const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
  const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
  return drive || share;
}

} // namespace

FleetPolicy ReadFleetPolicy() {
  FleetPolicy policy;
  const Tavrin::Native::NRegistryKey key = OpenMachineKey(KEY_QUERY_VALUE);
  if (!key.IsOpen()) {
    if (key.LastError() == ERROR_FILE_NOT_FOUND)
      return policy;
    throw Tavrin::Native::Exception(static_cast<long>(HRESULT_FROM_WIN32(key.LastError())),
                                    (std::wstring(L"the policy key ") + MachineKeyFullName +
                                     L" cannot be opened (Windows error " + std::to_wstring(key.LastError()) +
                                     L")")
                                        .c_str());
  }
  const std::wstring server = PolicyText(key, ServerValue, true, MaxUrlLength);
  if (!server.empty()) {
    std::string problem;
    if (!ParseServerUrl(server, policy.server, problem))
      Refuse(ServerValue, "is no server URL: " + problem);
    policy.hasServer = true;
  }
  // The format name is read without expansion and at most 16 characters long, while server and
  // outbox are expanded.
  const std::wstring format = PolicyText(key, FormatValue, false, 16);
  if (!format.empty()) {
    if (!FormatFromName(ToUtf8(format), policy.format))
      Refuse(FormatValue, "is neither ocs nor glpi");
    policy.hasFormat = true;
  }
  policy.outbox = PolicyText(key, OutboxValue, true, MaxOutboxLength);
  if (!policy.outbox.empty() && !IsAbsolutePath(policy.outbox))
    Refuse(OutboxValue, "is no absolute folder path");
  return policy;
}
