/*
 * Reads every regular file of one fuzz target's corpus folder into memory, then gives each input
 * to the target's check, copied into guarded bytes so that a read past its end faults, and expects
 * an empty problem string. A folder that cannot be searched yields no inputs, which the count
 * check then reports.
 */
#include "tests/support/FuzzCorpus.h"

#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace TestSupport {

namespace {

struct Input {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

std::vector<Input> Corpus(const std::string& folder) {
  std::vector<Input> inputs;
  WIN32_FIND_DATAA found;
  // The pattern is folder followed by "*", so folder must end in a separator, which the caller
  // adds.
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return inputs;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    std::ifstream file(folder + found.cFileName, std::ios::binary);
    inputs.push_back({found.cFileName, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                                                 std::istreambuf_iterator<char>())});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return inputs;
}

} // namespace

void ExpectEveryInputKeepsTheRules(const std::string& folder, const std::string& target,
                                   std::string (*problems)(const std::uint8_t*, std::size_t)) {
  const std::vector<Input> inputs = Corpus(folder + "/" + target + "/");
  EXPECT_GE(inputs.size(), 3u) << "the corpus of " << target << " is not at " << folder;
  for (const Input& input : inputs) {
    const GuardedBytes guarded(input.bytes.data(), input.bytes.size());
    EXPECT_EQ(problems(guarded.Data(), guarded.Size()), "") << target << "/" << input.name;
  }
}

} // namespace TestSupport
