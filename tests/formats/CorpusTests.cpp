#include "tests/formats/FormatsInvariants.h"
#include "tests/support/FuzzCorpus.h"

#include <gtest/gtest.h>

using namespace TestSupport;

// The fuzz targets' inputs, through the parsers as the 32-bit Windows build compiles them.
TEST(FuzzCorpus, EverySmbiosInputKeepsTheRules) {
  ExpectEveryInputKeepsTheRules(FUZZ_CORPUS, "smbios", SmbiosInputProblems);
}

TEST(FuzzCorpus, EveryEdidInputKeepsTheRules) {
  ExpectEveryInputKeepsTheRules(FUZZ_CORPUS, "edid", EdidInputProblems);
}

TEST(FuzzCorpus, EveryRegistryInputKeepsTheRules) {
  ExpectEveryInputKeepsTheRules(FUZZ_CORPUS, "registry", RegistryInputProblems);
}
