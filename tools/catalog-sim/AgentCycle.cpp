// Agent statuses over time.
#include "catalog-sim/AgentCycle.h"

#include <array>

namespace catalogsim {

// Maps a window number and a moment to a status word, by stepping through a built-in cycle or by
// looking up a list that repeats.
std::string cycledStatus(int number, int second) {
  static const std::array<const char*, 7> kCycle = {"running", "waiting", "completed", "idle",
                                                    "stopped", "none",    "inactive"};
  // Window 2 at second 12 gets 12 / 5 + 2 - 1 = 3, which is "idle".
  const int step = second / kAgentPeriodSeconds + number - 1;
  const auto size = static_cast<int>(kCycle.size());
  // Adding the size before the second modulo keeps the index in range for a negative step.
  return kCycle[static_cast<std::size_t>(((step % size) + size) % size)];
}

std::optional<std::string> fixedStatus(const std::vector<std::string>& agents, int number) {
  // Needs a non-empty list and a number of at least 1; with two entries window 3 gets 2 % 2 = 0,
  // the first.
  const std::string& word = agents[static_cast<std::size_t>(number - 1) % agents.size()];
  if (word == "-") return std::nullopt;
  return word;
}

}  // namespace catalogsim
