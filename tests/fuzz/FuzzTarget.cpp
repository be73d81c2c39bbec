// One libFuzzer target: scripts/fuzz.sh builds it once for each parser of native/formats/ and of
// host/delivery/, with FUZZ_CHECK naming the check (tests/formats/FormatsInvariants.h,
// tests/fuzz/DeliveryInvariants.h) that runs the parser on an input and looks at what it gives. The
// sanitizers stop a read past the input and undefined behaviour; a result that breaks a rule stops the run
// here, with the rule on standard error.

#include "tests/formats/FormatsInvariants.h"
#include "tests/fuzz/DeliveryInvariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problems = TestSupport::FUZZ_CHECK(data, size);
  if (!problems.empty()) {
    std::fputs(problems.c_str(), stderr);
    std::abort();
  }
  return 0;
}
