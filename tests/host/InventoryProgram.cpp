#include "InventoryProgram.h"

#ifndef INVENTORY_EXE
#error INVENTORY_EXE must name the installed inventory.exe
#endif

namespace HostTests {

TestSupport::ProgramRun RunInventoryProgram(const std::vector<std::wstring>& arguments) {
  std::wstring program = INVENTORY_EXE;
  for (wchar_t& ch : program)
    if (ch == L'/')
      ch = L'\\';
  TestSupport::RunOptions options;
  options.captureErrors = true;
  options.timeLimitMs = 120000;
  return TestSupport::RunProgram(program, arguments, options);
}

} // namespace HostTests
