/*
 * Fills a version snapshot from GetVersionExW, with either the plain or the extended block. It
 * also looks up GetProductInfo through Kernel32Function and reports whether that lookup found it.
 */
#include "native/system/OSVersionSnapshot.h"

#include "native/core/DynamicCall.h"

#include <windows.h>

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

using GetProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, DWORD*);

// Works on either block type, since both share these field names; wcsnlen stops at the array's
// end, so a text without a terminator is cut at its 128 characters.
template <class Block> void CopyVersionNumbers(const Block& info, OSVersionSnapshot& version) {
  version.majorVersion = info.dwMajorVersion;
  version.minorVersion = info.dwMinorVersion;
  version.buildNumber = info.dwBuildNumber;
  version.platformId = info.dwPlatformId;
  version.csdVersion.assign(info.szCSDVersion, wcsnlen(info.szCSDVersion, ARRAYSIZE(info.szCSDVersion)));
}

} // namespace

int ReadSystemVersion(OSVersionSnapshot& version, bool extended) {
  if (extended) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    // The extended block is passed as the plain pointer type; its dwOSVersionInfoSize tells
    // GetVersionExW which block it was given.
    const BOOL result = GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
    // Copied whatever the result: the zero-initialised block gives zero numbers and an empty text
    // after a failure.
    CopyVersionNumbers(info, version);
    version.servicePackMajor = info.wServicePackMajor;
    version.productType = info.wProductType;
    version.suiteMask = info.wSuiteMask;
    return result;
  }
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  const BOOL result = GetVersionExW(&info);
  CopyVersionNumbers(info, version);
  return result;
}

bool ReadProductKind(unsigned long& kind) {
  auto getProductInfo = Kernel32Function<GetProductInfoFunction>("GetProductInfo");
  if (!getProductInfo)
    return false;
  DWORD answer = PRODUCT_UNDEFINED; // what a failing call reports, too
  // The arguments ask about version 6.0 with service pack 0.0.
  getProductInfo(6, 0, 0, 0, &answer);
  kind = answer;
  return true;
}

} // namespace Native
} // namespace Tavrin
