// One project shown in the strip, and the rank of the agent statuses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zumi {

struct Item {
  std::string folder;
  std::string name;
  std::string target;
  std::string status;
  bool focused = false;
  std::optional<bool> minimized;
  friend bool operator==(const Item&, const Item&) = default;
};

// Higher wins when several windows show one project; absent for words outside the vocabulary.
std::optional<int> statusRank(std::string_view status);

}  // namespace zumi
