#include "Shortcut.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <stdexcept>

namespace TestSupport {

ComApartment::ComApartment() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (initialised)
    CoUninitialize();
}

void WriteShortcut(const std::wstring& linkPath, const std::wstring& target) {
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link));
  if (SUCCEEDED(result))
    result = link->SetPath(target.c_str());
  if (SUCCEEDED(result))
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(result))
    result = file->Save(linkPath.c_str(), TRUE);
  if (file)
    file->Release();
  if (link)
    link->Release();
  if (FAILED(result))
    throw std::runtime_error("cannot write the shortcut");
}

} // namespace TestSupport
