// A program for the test support's own tests, one behaviour per first argument:
//   write OUT ERR CODE  writes OUT bytes to standard output and ERR to standard error (a pattern
//                       the test recomputes), then exits with CODE
//   hang TEXT           writes TEXT to standard output, then never ends
//   linger              starts "HarnessChild sleep" with its own standard handles inherited,
//                       writes that process's id and exits at once
//   sleep               sleeps a minute
//   leave ROOT          registers ROOT\ROOT\NNNN in the battery class, writes its instance id and
//                       exits without removing it, as a killed test program would
#include "native/hardware/SetupClassGuids.h"

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool WriteAll(DWORD which, const std::string& bytes) {
  DWORD written = 0;
  return bytes.empty() ||
         (WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
          written == bytes.size());
}

// The bytes 0..n-1 of the pattern a stream is filled with: seeded so both streams differ.
std::string Pattern(unsigned long size, unsigned seed) {
  std::string bytes(size, '\0');
  for (unsigned long i = 0; i < size; ++i)
    bytes[i] = static_cast<char>('A' + (i * 7 + seed) % 26);
  return bytes;
}

int Linger() {
  wchar_t self[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" sleep";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(self, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return 3;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return WriteAll(STD_OUTPUT_HANDLE, std::to_string(process.dwProcessId)) ? 0 : 4;
}

int Leave(const wchar_t* rootName) {
  const GUID& battery = Tavrin::Native::SetupClass::Battery;
  const HDEVINFO set = SetupDiCreateDeviceInfoList(&battery, nullptr);
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  wchar_t id[MAX_DEVICE_ID_LEN + 1] = L"";
  if (set == INVALID_HANDLE_VALUE ||
      !SetupDiCreateDeviceInfoW(set, rootName, &battery, nullptr, nullptr, DICD_GENERATE_ID, &device) ||
      !SetupDiRegisterDeviceInfo(set, &device, 0, nullptr, nullptr, nullptr) ||
      !SetupDiGetDeviceInstanceIdW(set, &device, id, MAX_DEVICE_ID_LEN + 1, nullptr))
    return 3;
  std::string text;
  for (const wchar_t* c = id; *c; ++c)
    text += static_cast<char>(*c);
  WriteAll(STD_OUTPUT_HANDLE, text);
  ExitProcess(0); // the set is never destroyed, the device never removed
}

} // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 5) {
    const bool ok = WriteAll(STD_OUTPUT_HANDLE, Pattern(std::strtoul(argv[2], nullptr, 10), 0)) &&
                    WriteAll(STD_ERROR_HANDLE, Pattern(std::strtoul(argv[3], nullptr, 10), 5));
    return ok ? static_cast<int>(std::strtoul(argv[4], nullptr, 10)) : 4;
  }
  if (mode == "hang" && argc == 3) {
    WriteAll(STD_OUTPUT_HANDLE, argv[2]);
    Sleep(INFINITE);
  }
  if (mode == "linger")
    return Linger();
  if (mode == "sleep") {
    Sleep(60000);
    return 0;
  }
  if (mode == "leave" && argc == 3)
    return Leave(std::wstring(argv[2], argv[2] + std::strlen(argv[2])).c_str());
  return 2;
}
