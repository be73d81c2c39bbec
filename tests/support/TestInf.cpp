/*
 * Writes a small driver INF for tests into its own TempFolder and points device installation at
 * it. Compose turns the models into lines of a models section, each with its description in
 * [Strings]. UseFor limits the driver search to this single file. RemoveInstalledCopy deletes the
 * copy that installation leaves in the system's inf folder, together with its .pnf file.
 */
#include "TestInf.h"

#include <cwchar>
#include <stdexcept>
#include <string>

namespace TestSupport {

const wchar_t TestInf::SectionName[] = L"TavrinInstall";
const wchar_t TestInf::Provider[] = L"Tavrin Tests";

namespace {

// The INF as ASCII text with CRLF line ends; descriptions go through [Strings].
std::string Compose(const std::wstring& fileName, const std::vector<TestInf::Model>& models) {
  // Each wide character is cut to one byte, so the text must be ASCII.
  auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
  std::string models_;
  std::string strings;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const TestInf::Model& model = models[i];
    // Two models give %Desc0%=TavrinInstall,<ids> and %Desc1%=TavrinInstall,<ids>, and [Strings]
    // gets Desc0="..." and Desc1="...".
    const std::string key = "Desc" + std::to_string(i);
    models_ += "%" + key + "%=TavrinInstall," + narrow(model.hardwareId);
    for (const std::wstring& id : model.compatibleIds)
      models_ += "," + narrow(id);
    models_ += "\r\n";
    strings += key + "=\"" + narrow(model.description) + "\"\r\n";
  }
  // The file's own name makes its content unique: installing a driver copies the INF into the
  // system's inf folder, where a copy of the same content is taken for the same file.
  return "; " + narrow(fileName) +
         "\r\n"
         "[Version]\r\n"
         "Signature=\"$Windows NT$\"\r\n"
         "Class=Battery\r\n"
         "ClassGuid={72631E54-78A4-11D0-BCF7-00AA00B7B32A}\r\n"
         "Provider=%Mfg%\r\n"
         "DriverVer=01/01/2020,1.0.0.0\r\n"
         "\r\n"
         "[Manufacturer]\r\n"
         "%Mfg%=Models,NTx86\r\n"
         "\r\n"
         "[Models.NTx86]\r\n" +
         models_ +
         "\r\n"
         "[TavrinInstall]\r\n"
         "AddReg=TavrinInstall.AddReg\r\n"
         "\r\n"
         "[TavrinInstall.AddReg]\r\n"
         "HKR,,TavrinInstalled,,\"1\"\r\n"
         "\r\n"
         "[TavrinInstall.Services]\r\n"
         "AddService=,2\r\n"
         "\r\n"
         "[Strings]\r\n"
         "Mfg=\"Tavrin Tests\"\r\n" +
         strings;
}

} // namespace

TestInf::TestInf(const std::wstring& fileName, const std::vector<Model>& models)
    : folder(L"TavrinInf"), path(folder.AddFile(fileName, Compose(fileName, models))) {}

void TestInf::UseFor(HDEVINFO set, SP_DEVINFO_DATA* device) const {
  SP_DEVINSTALL_PARAMS_W params{};
  params.cbSize = sizeof(params);
  // The current parameters are read first so that only DriverPath and the flag change.
  if (!SetupDiGetDeviceInstallParamsW(set, device, &params))
    throw std::runtime_error("TestInf: reading the install parameters failed");
  // DriverPath holds MAX_PATH characters including the terminator, so longer paths would not fit.
  if (path.size() >= MAX_PATH)
    throw std::runtime_error("TestInf: the INF path is too long");
  std::wcscpy(params.DriverPath, path.c_str());
  // DI_ENUMSINGLEINF makes the driver search read DriverPath as one INF file rather than a folder.
  params.Flags |= DI_ENUMSINGLEINF;
  if (!SetupDiSetDeviceInstallParamsW(set, device, &params))
    throw std::runtime_error("TestInf: writing the install parameters failed");
}

void TestInf::RemoveInstalledCopy(const std::wstring& infName) {
  // Names with a separator or a drive colon are ignored, so only files directly in the inf folder
  // can be deleted.
  if (infName.empty() || infName.find_first_of(L"\\/:") != std::wstring::npos)
    return;
  wchar_t windows[MAX_PATH] = {};
  if (!GetWindowsDirectoryW(windows, MAX_PATH))
    return;
  const std::wstring copy = std::wstring(windows) + L"\\inf\\" + infName;
  // Failures are ignored: a copy that is missing is simply absent. oem3.inf removes
  // windows\inf\oem3.inf and then oem3.pnf.
  DeleteFileW(copy.c_str());
  // The precompiled form beside it.
  const std::size_t dot = copy.rfind(L'.');
  if (dot != std::wstring::npos)
    DeleteFileW((copy.substr(0, dot) + L".pnf").c_str());
}

} // namespace TestSupport
