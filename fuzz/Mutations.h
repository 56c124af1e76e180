// Deterministic mutations of fuzz inputs for the replay driver: what a fuzzer does first, without
// coverage feedback, reproducible from a seed.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace zumi::fuzz {

// Inputs grow no larger than this.
inline constexpr std::size_t kMaxMutatedSize = 1 << 20;

// One to four mutations of `inputs[pick]`: bit flips, bytes set to JSON punctuation or to bytes
// that break UTF-8, truncation, deletion and duplication of a slice, insertion of a token
// (keys, literals, huge numbers, surrogate escapes, the directory chunk separator), nesting in
// up to 2000 brackets, and splicing with another input.
std::string mutate(const std::vector<std::string>& inputs, std::mt19937_64& random);

}  // namespace zumi::fuzz
