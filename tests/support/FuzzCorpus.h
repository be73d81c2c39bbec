#pragma once
// A fuzz target's checked-in corpus (tests/fuzz/corpus/TARGET: the seeds and the inputs that once
// made a parser fail) run through its check under Wine, as the 32-bit Windows build compiles the
// parser.

#include <cstddef>
#include <cstdint>
#include <string>

namespace TestSupport {

// Every file of folder/target/ through `problems`, each input in guarded bytes: a gtest failure
// for each input with problems, and for a corpus of fewer than 3 inputs (a wrong folder).
void ExpectEveryInputKeepsTheRules(const std::string& folder, const std::string& target,
                                   std::string (*problems)(const std::uint8_t*, std::size_t));

} // namespace TestSupport
