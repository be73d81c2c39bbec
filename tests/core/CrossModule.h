#pragma once
// A separate DLL that throws, calls back and allocates on behalf of the cross-module tests.

#include <string>

#ifdef CrossModule_EXPORTS
#define CROSS_MODULE_API __declspec(dllexport)
#else
#define CROSS_MODULE_API __declspec(dllimport)
#endif

// Calls the callback through a frame of the DLL.
CROSS_MODULE_API void CrossModuleInvoke(void (*callback)());
// Throws Win32Exception for the error number.
CROSS_MODULE_API void CrossModuleThrowWin32(unsigned long error);
// A text allocated by the DLL, freed by the caller.
CROSS_MODULE_API std::wstring* CrossModuleMakeText(const wchar_t* text);
