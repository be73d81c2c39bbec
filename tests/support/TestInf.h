#pragma once
// A small driver INF of the test's own, in the Battery class, written to a temporary folder for
// the length of a test. Each model line names the install section "TavrinInstall", a description
// and a hardware id with optional compatible ids. A device finds the INF once its install
// parameters point at the file (UseFor).

#include "tests/support/TempFolder.h"

#include <windows.h>

#include <setupapi.h>

#include <string>
#include <vector>

namespace TestSupport {

class TestInf {
public:
  struct Model {
    std::wstring description;
    std::wstring hardwareId;
    std::vector<std::wstring> compatibleIds;
  };
  static const wchar_t SectionName[]; // "TavrinInstall"
  static const wchar_t Provider[];    // "Tavrin Tests"

  // Writes <temp folder>\<fileName> with the models. Throws std::runtime_error on failure.
  TestInf(const std::wstring& fileName, const std::vector<Model>& models);

  // The INF file's full path.
  const std::wstring& Path() const { return path; }
  // Points the device's install parameters at this one INF (DriverPath, DI_ENUMSINGLEINF), with
  // the plain platform calls. Throws std::runtime_error on failure.
  void UseFor(HDEVINFO set, SP_DEVINFO_DATA* device) const;

  // Installing a driver copies its INF into the system's inf folder under the name the driver
  // key records as InfPath; this removes that copy (and its .pnf) again. Names with a folder
  // part are ignored.
  static void RemoveInstalledCopy(const std::wstring& infName);

private:
  TempFolder folder;
  std::wstring path;
};

} // namespace TestSupport
