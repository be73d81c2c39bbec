/*
 * Reads the facts a product name needs from the running system. These are the version and product
 * type, the edition from GetProductInfo given that version, the native architecture, and the
 * release entries under CurrentVersion. Any source may be absent; an absent one leaves its fields
 * at their defaults, and an unread version also skips the edition.
 */
#include "native/facts/OSProductFacts.h"

#include "native/core/DynamicCall.h"
#include "native/facts/OSProductName.h"
#include "native/registry/NRegistryKey.h"
#include "native/registry/NRegistryValue.h"
#include "native/system/OSVersionSnapshot.h"

#include <windows.h>

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

// RTL_OSVERSIONINFOEXW has the layout of OSVERSIONINFOEXW.
using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
using GetProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, DWORD*);

const wchar_t* const CurrentVersionKeyPath = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

bool ReadTrueVersion(OSVERSIONINFOEXW& info) {
  auto rtlGetVersion = DynamicCall::FindLoaded<RtlGetVersionFunction>(L"ntdll.dll", "RtlGetVersion");
  // RtlGetVersion returns a status, zero on success.
  if (rtlGetVersion && rtlGetVersion(&info) == 0)
    return true;
  // The structure is cleared and its size set again before the fallback, so nothing from the first
  // call carries over.
  info = OSVERSIONINFOEXW{};
  info.dwOSVersionInfoSize = sizeof info;
  if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
    return true;
  info = OSVERSIONINFOEXW{};
  return false;
}

void ReadEdition(const OSVERSIONINFOEXW& info, OSProductFacts& facts) {
  // Looked up at run time; where kernel32 lacks it, hasProductKind stays false.
  auto getProductInfo = Kernel32Function<GetProductInfoFunction>("GetProductInfo");
  if (!getProductInfo)
    return;
  DWORD kind = PRODUCT_UNDEFINED;
  if (!getProductInfo(info.dwMajorVersion, info.dwMinorVersion, info.wServicePackMajor,
                      info.wServicePackMinor, &kind))
    return;
  facts.hasProductKind = true;
  facts.productKind = kind;
}

// The release's entries, from the 64-bit view where there is one.
void ReadReleaseEntries(OSProductFacts& facts) {
  // KEY_WOW64_64KEY makes a 32-bit process read the native view, not the redirected one.
  const NRegistryKey key(HKEY_LOCAL_MACHINE, CurrentVersionKeyPath, KEY_QUERY_VALUE | KEY_WOW64_64KEY);
  if (!key.IsOpen())
    return;
  key.QueryString(L"DisplayVersion", facts.displayVersion);
  key.QueryString(L"ReleaseId", facts.releaseId);
  NRegistryValue revision;
  // Type and size are both checked, so GetDword reads only a four-byte REG_DWORD.
  if (key.QueryValue(L"UBR", revision) && revision.Type() == REG_DWORD && revision.Size() == sizeof(DWORD)) {
    facts.hasUpdateBuildRevision = true;
    facts.updateBuildRevision = revision.GetDword();
  }
}

} // namespace

OSProductFacts ReadOSProductFacts() {
  OSProductFacts facts;
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (ReadTrueVersion(info)) {
    facts.majorVersion = info.dwMajorVersion;
    facts.minorVersion = info.dwMinorVersion;
    facts.buildNumber = info.dwBuildNumber;
    facts.platformId = info.dwPlatformId;
    // wcsnlen bounds the length by the array, so an unterminated buffer is not read past its end.
    facts.csdVersion.assign(info.szCSDVersion, wcsnlen(info.szCSDVersion, ARRAYSIZE(info.szCSDVersion)));
    facts.productType = info.wProductType;
    ReadEdition(info, facts);
  }
  facts.processorArchitecture = ReadProcessorArchitecture(true);
  ReadReleaseEntries(facts);
  return facts;
}

std::wstring ReadOSProductName() { return OSProductName(ReadOSProductFacts()); }

} // namespace Native
} // namespace Tavrin
