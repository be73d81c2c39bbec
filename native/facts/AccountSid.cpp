#include "native/facts/AccountSid.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

// The bytes of a valid SID the system gave.
SidBytes CopyOfSid(PSID sid) {
  const auto* bytes = static_cast<const unsigned char*>(sid);
  return SidBytes(bytes, bytes + GetLengthSid(sid));
}

PSID SidPointer(const SidBytes& sid) { return const_cast<unsigned char*>(sid.data()); }

bool IsSid(const SidBytes& sid) {
  // IsValidSid reads the header first: a SID has at least its revision, count and authority.
  return sid.size() >= 8 && IsValidSid(SidPointer(sid)) && GetLengthSid(SidPointer(sid)) == sid.size();
}

} // namespace

std::optional<SidBytes> ProcessUserSid() {
  NKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()))
    return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  if (size < sizeof(TOKEN_USER))
    return std::nullopt;
  std::vector<std::uint64_t> storage(size / sizeof(std::uint64_t) + 1); // aligned for the record
  if (!GetTokenInformation(token.Get(), TokenUser, storage.data(), size, &size))
    return std::nullopt;
  const PSID sid = reinterpret_cast<const TOKEN_USER*>(storage.data())->User.Sid;
  if (!sid || !IsValidSid(sid))
    return std::nullopt;
  return CopyOfSid(sid);
}

std::optional<std::wstring> SidText(const SidBytes& sid) {
  if (!IsSid(sid))
    return std::nullopt;
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(SidPointer(sid), &text))
    return std::nullopt;
  const NLocalMemory owner(text);
  return std::wstring(text);
}

std::optional<SidBytes> SidOfText(const std::wstring& text) {
  PSID sid = nullptr;
  if (text.size() < 2 || _wcsnicmp(text.c_str(), L"S-", 2) != 0 ||
      !ConvertStringSidToSidW(text.c_str(), &sid))
    return std::nullopt;
  const NLocalMemory owner(sid);
  SidBytes bytes = CopyOfSid(sid);
  // Only the standard form: the text the SID gives back.
  const std::optional<std::wstring> standard = SidText(bytes);
  if (!standard || _wcsicmp(standard->c_str(), text.c_str()) != 0)
    return std::nullopt;
  return bytes;
}

bool SameSid(const SidBytes& a, const SidBytes& b) {
  return IsSid(a) && IsSid(b) && EqualSid(SidPointer(a), SidPointer(b));
}

std::wstring AccountName::Qualified() const { return domain.empty() ? name : domain + L"\\" + name; }

std::optional<AccountName> LookupAccount(const SidBytes& sid) {
  if (!IsSid(sid))
    return std::nullopt;
  // Account names have at most 256 characters and domain names fewer; the sizes the call asks for
  // are taken should a system have longer ones.
  std::wstring name(257, L'\0');
  std::wstring domain(257, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD domainLength = static_cast<DWORD>(domain.size());
    SID_NAME_USE use = SidTypeUnknown;
    if (LookupAccountSidW(nullptr, SidPointer(sid), &name[0], &nameLength, &domain[0], &domainLength, &use)) {
      name.resize(wcsnlen(name.c_str(), name.size()));
      domain.resize(wcsnlen(domain.c_str(), domain.size()));
      return AccountName{domain, name};
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
      return std::nullopt;
    name.assign(std::max<std::size_t>(nameLength, name.size()), L'\0');
    domain.assign(std::max<std::size_t>(domainLength, domain.size()), L'\0');
  }
  return std::nullopt;
}

} // namespace Native
} // namespace Tavrin
