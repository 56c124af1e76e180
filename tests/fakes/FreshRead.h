// A registry read that starts from nothing kept, at a clock that stands still: the reference the
// reader's kept answers are compared with, and the read of tests that keep nothing between reads.
#pragma once

#include <string>
#include <vector>

#include "fakes/FakeClock.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "protocol/Records.h"
#include "protocol/RegistryCache.h"
#include "protocol/WindowRegistry.h"

namespace zumi::fake {

inline std::vector<WindowEntry> freshRead(Files& files, Processes& processes,
                                          const std::string& storage, double nowMs) {
  const FakeClock clock(nowMs);
  RegistryCache nothingKept;
  return readWindows(files, processes, storage, clock, nothingKept);
}

}  // namespace zumi::fake
