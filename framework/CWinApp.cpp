#include "framework/CWinApp.h"

#include <windows.h>

namespace {
CWinApp* currentApp = nullptr;
HINSTANCE moduleInstance = nullptr;
} // namespace

CWinApp::CWinApp(const wchar_t* appName) : appName(appName) { currentApp = this; }

CWinApp::~CWinApp() {
  if (currentApp == this)
    currentApp = nullptr;
}

HINSTANCE__* CWinApp::Instance() const { return moduleInstance; }

CWinApp* CWinApp::Current() { return currentApp; }

// The framework's entry point for a DLL: records the module; a module adds no start-up logic.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    moduleInstance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
