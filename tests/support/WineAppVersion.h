#pragma once
// The Windows version Wine reports to one program, set for the object's lifetime through the
// string value Version under HKCU\Software\Wine\AppDefaults\<program file name>. Afterwards the
// value is removed, and so are the keys this object created.

#include <string>

namespace TestSupport {

class WineAppVersion {
public:
  // versionName is one of Wine's names ("winxp", "win7", ...).
  WineAppVersion(const wchar_t* programFileName, const wchar_t* versionName);
  ~WineAppVersion();
  WineAppVersion(const WineAppVersion&) = delete;
  WineAppVersion& operator=(const WineAppVersion&) = delete;

  // The Windows error of setting the value; 0 when it is set.
  long Error() const { return error; }

private:
  std::wstring programKeyPath;
  bool createdAppDefaults = false;
  bool createdProgramKey = false;
  long error = 0;
};

} // namespace TestSupport
