// The delivery's fuzz targets' inputs, through its parsers as the 32-bit Windows build compiles
// them.
#include "tests/fuzz/DeliveryInvariants.h"
#include "tests/support/FuzzCorpus.h"

#include <gtest/gtest.h>

using namespace TestSupport;

TEST(DeliveryFuzzCorpus, EveryInputKeepsTheRules) {
  const struct {
    const char* target;
    std::string (*problems)(const std::uint8_t*, std::size_t);
  } targets[] = {
      {"ocs-reply", OcsReplyInputProblems}, {"glpi-answer", GlpiAnswerInputProblems},
      {"zlib", ZlibInputProblems},          {"outbox-name", OutboxNameInputProblems},
      {"device-id", DeviceIdInputProblems}, {"server-url", ServerUrlInputProblems},
  };
  for (const auto& t : targets)
    ExpectEveryInputKeepsTheRules(FUZZ_CORPUS, t.target, t.problems);
}
