#pragma once
// A drive letter of its own in the test prefix for the length of a test, made the way winecfg
// makes one: through Wine's mount manager, which links the letter to a Unix folder, gives the
// drive the type asked for and has GetLogicalDrives list it at once (a link put into the prefix's
// dosdevices folder by hand shows only after the wine server starts again). The folder need not
// exist: the drive of a folder that is gone cannot be read. Removed when the object goes. Under
// Wine only.

#include <string>

namespace TestSupport {

class TestDrive {
public:
  // type: DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_REMOTE, DRIVE_CDROM or DRIVE_RAMDISK; folder: a
  // Windows path. The letter is the first from M: on that no drive is. Throws std::runtime_error
  // when not under Wine, when every letter is taken or when the mount manager refuses.
  TestDrive(unsigned int type, const std::wstring& folder);
  ~TestDrive();
  TestDrive(const TestDrive&) = delete;
  TestDrive& operator=(const TestDrive&) = delete;

  wchar_t Letter() const { return letter; }
  // "M:\".
  std::wstring Root() const;

private:
  wchar_t letter = 0;
};

} // namespace TestSupport
