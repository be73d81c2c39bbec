#include "tests/formats/FormatsInvariants.h"
#include "tests/formats/FormatsTestTypes.h"
#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace TestSupport;

namespace {

struct Input {
  std::string name;
  Bytes bytes;
};

// The files of a fuzz target's corpus (tests/fuzz/corpus/TARGET), which holds the inputs that once
// made a parser fail as well as the seeds.
std::vector<Input> Corpus(const std::string& target) {
  const std::string folder = std::string(FUZZ_CORPUS) + "/" + target + "/";
  std::vector<Input> inputs;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return inputs;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    std::ifstream file(folder + found.cFileName, std::ios::binary);
    inputs.push_back(
        {found.cFileName, Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return inputs;
}

void ExpectEveryInputKeepsTheRules(const std::string& target,
                                   std::string (*problems)(const std::uint8_t*, std::size_t)) {
  const std::vector<Input> inputs = Corpus(target);
  EXPECT_GE(inputs.size(), 3u) << "the corpus of " << target << " is not at " << FUZZ_CORPUS;
  for (const Input& input : inputs) {
    const GuardedBytes guarded(input.bytes.data(), input.bytes.size());
    EXPECT_EQ(problems(guarded.Data(), guarded.Size()), "") << target << "/" << input.name;
  }
}

} // namespace

// The fuzz targets' inputs, through the parsers as the 32-bit Windows build compiles them.
TEST(FuzzCorpus, EverySmbiosInputKeepsTheRules) {
  ExpectEveryInputKeepsTheRules("smbios", SmbiosInputProblems);
}

TEST(FuzzCorpus, EveryEdidInputKeepsTheRules) { ExpectEveryInputKeepsTheRules("edid", EdidInputProblems); }

TEST(FuzzCorpus, EveryRegistryInputKeepsTheRules) {
  ExpectEveryInputKeepsTheRules("registry", RegistryInputProblems);
}
