// The failure of a fuzz invariant: say which one, then abort so that the fuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zumi::fuzz {

// Aborts with `what` when `holds` is false; the sanitizers and the replay driver see the abort.
inline void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace zumi::fuzz
