// Items for tests: a project as the strip shows it, without a target.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "model/Item.h"

namespace zumi::testing_records {

inline Item item(std::string folder, std::string name, std::string status, bool focused = false,
                 std::optional<bool> minimized = std::nullopt) {
  Item result;
  result.folder = std::move(folder);
  result.name = std::move(name);
  result.status = std::move(status);
  result.focused = focused;
  result.minimized = minimized;
  return result;
}

}  // namespace zumi::testing_records
