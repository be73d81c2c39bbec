/*
 * Implements the helper DLL's three calls; the string held in CrossModuleInvoke gives that frame a
 * destructor, which an exception from the callback must run while unwinding.
 */
#include "CrossModule.h"

#include "native/core/Exception.h"

void CrossModuleInvoke(void (*callback)()) {
  std::wstring held(L"released while unwinding");
  callback();
}

void CrossModuleThrowWin32(unsigned long error) {
  throw Tavrin::Native::Win32Exception(error, L"CrossModule");
}

std::wstring* CrossModuleMakeText(const wchar_t* text) { return new std::wstring(text); }
