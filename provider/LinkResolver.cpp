#include "provider/LinkResolver.h"

#include "native/core/NComPtr.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <cwchar>
#include <vector>

using Tavrin::Native::NComPtr;

namespace {
// Room for the longest path the system has (32767 characters and the terminator): a target longer
// than the classic 260 characters is read whole, so it counts under its own extension and never
// under one taken from a cut text.
constexpr int TargetCapacity = 32768;
} // namespace

struct LinkResolver::Objects {
  NComPtr<IShellLinkW> link;
  NComPtr<IPersistFile> file;
  std::vector<wchar_t> target;
};

LinkResolver::LinkResolver() : objects(new Objects) {}

LinkResolver::~LinkResolver() = default;

// No find-data record is asked for: the shell copies the target's name into one without a limit.
CString LinkResolver::Target(const wchar_t* linkPath) {
  Objects& o = *objects;
  if (!o.file) {
    if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, o.link.PutVoid()) !=
        S_OK)
      return CString();
    if (o.link->QueryInterface(IID_IPersistFile, o.file.PutVoid()) != S_OK) {
      o.file.Reset();
      return CString();
    }
    o.target.assign(TargetCapacity, L'\0');
  }
  if (o.file->Load(linkPath, STGM_READ) != S_OK)
    return CString();
  o.target[0] = L'\0';
  if (o.link->GetPath(o.target.data(), TargetCapacity, nullptr, SLGP_UNCPRIORITY) != S_OK)
    return CString();
  o.target.back() = L'\0';
  const size_t length = std::wcslen(o.target.data());
  if (length + 1 >= o.target.size())
    return CString(); // perhaps cut short: no usable path
  return CString(o.target.data(), static_cast<int>(length));
}
