// The agent status a simulated window shows at a given moment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace catalogsim {

// Seconds each status of the cycle lasts.
inline constexpr int kAgentPeriodSeconds = 5;

// The cycling status of window `number` (1-based) at `second` since start; windows are
// offset by one step so that neighbours differ.
std::string cycledStatus(int number, int second);

// The status fixed by --agents for window `number`: the list repeats when shorter; "-" means
// no agent (absent).
std::optional<std::string> fixedStatus(const std::vector<std::string>& agents, int number);

}  // namespace catalogsim
