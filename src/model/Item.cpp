// The rank table of the agent statuses.
#include "model/Item.h"

#include <array>
#include <utility>

namespace zumi {

std::optional<int> statusRank(std::string_view status) {
  // The ranks differ for each word, so two different known words never tie. The empty status is a
  // known word too: it gives 0, not an absent rank.
  static constexpr std::array<std::pair<std::string_view, int>, 9> kRanks{{
      {"running", 8},
      {"waiting", 7},
      {"unknown", 6},
      {"stopped", 5},
      {"completed", 4},
      {"idle", 3},
      {"none", 2},
      {"inactive", 1},
      {"", 0},
  }};
  for (const auto& [word, rank] : kRanks) {
    if (word == status) return rank;
  }
  return std::nullopt;
}

}  // namespace zumi
