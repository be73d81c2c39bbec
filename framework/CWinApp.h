#pragma once
// The application object of a module. A module defines at most one; the framework's entry point
// records the module's instance handle, which the object then reports.

struct HINSTANCE__;

class CWinApp {
public:
  explicit CWinApp(const wchar_t* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  const wchar_t* AppName() const { return appName; }
  HINSTANCE__* Instance() const;

  // The module's application object, or null when it defines none.
  static CWinApp* Current();

private:
  const wchar_t* appName;
};
