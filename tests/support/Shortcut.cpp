#include "Shortcut.h"

#include "native/core/NComPtr.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <stdexcept>

using Tavrin::Native::NComPtr;

namespace TestSupport {

ComApartment::ComApartment() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (initialised)
    CoUninitialize();
}

void WriteShortcut(const std::wstring& linkPath, const std::wstring& target) {
  NComPtr<IShellLinkW> link;
  NComPtr<IPersistFile> file;
  HRESULT result =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid());
  if (SUCCEEDED(result))
    result = link->SetPath(target.c_str());
  if (SUCCEEDED(result))
    result = link->QueryInterface(IID_IPersistFile, file.PutVoid());
  if (SUCCEEDED(result))
    result = file->Save(linkPath.c_str(), TRUE);
  if (FAILED(result))
    throw std::runtime_error("cannot write the shortcut");
}

} // namespace TestSupport
