// Folding the script's reports into the window table.
#include "backends/kwin/KWinWindowTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zumi {

namespace {

// Turns a JSON report into the window list by building a new list and a new id map beside the old
// ones and replacing both only at the end, so a rejected report leaves the table intact. Optional
// fields that are missing or of the wrong type fall back to a default instead of failing the
// entry. Numbers carry over from the previous map, and kwinId() searches that map backwards.
template <class T>
T field(const nlohmann::json& entry, const char* name, T otherwise) {
  const auto found = entry.find(name);
  if (found == entry.end()) return otherwise;
  if constexpr (std::is_same_v<T, bool>) {
    return found->is_boolean() ? found->template get<bool>() : otherwise;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return found->is_string() ? found->template get<std::string>() : otherwise;
  } else {
    return found->is_number_integer() ? found->template get<T>() : otherwise;
  }
}

}  // namespace

bool KWinWindowTable::update(std::string_view report, bool* changed) {
  // Parsing without exceptions yields a discarded value for bad text, which is not an array and so
  // is rejected here too.
  const nlohmann::json list = nlohmann::json::parse(report, nullptr, false);
  if (!list.is_array()) return false;
  std::map<std::string, std::uint64_t> numbers;
  LayerWindows windows;
  for (const nlohmann::json& entry : list) {
    if (!entry.is_object()) continue;
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
      continue;
    const std::string& kwinId = id->get_ref<const std::string&>();
    // When an id is repeated, the first entry wins.
    if (numbers.contains(kwinId)) continue;
    const auto known = numbers_.find(kwinId);
    // With a=1 and b=2 known, a report of b and c gives b=2 and c=3; if a returns in a later
    // report, it gets 4.
    const std::uint64_t number = known != numbers_.end() ? known->second : next_++;
    numbers[kwinId] = number;
    LayerWindow window{.id = number,
                       .appId = field<std::string>(entry, "appId", {}),
                       .title = field<std::string>(entry, "title", {}),
                       .minimized = field<bool>(entry, "minimized", false),
                       .active = field<bool>(entry, "active", false)};
    const std::int64_t pid = field<std::int64_t>(entry, "pid", 0);
    if (pid > 0 && pid <= std::numeric_limits<int>::max()) window.pid = static_cast<int>(pid);
    const std::int64_t desktop = field<std::int64_t>(entry, "desktop", -1);
    if (desktop >= 0 && desktop <= std::numeric_limits<int>::max())
      window.desktop = static_cast<int>(desktop);
    windows.windows.push_back(std::move(window));
  }
  // Done before the comparison, since the stored list is in this order too.
  std::stable_partition(windows.windows.begin(), windows.windows.end(),
                        [](const LayerWindow& window) { return window.active; });
  const bool differs = !reported_ || windows.windows != windows_.windows;
  if (changed != nullptr) *changed = differs;
  numbers_ = std::move(numbers);
  windows_ = std::move(windows);
  reported_ = true;
  return true;
}

std::optional<std::string> KWinWindowTable::kwinId(std::uint64_t window) const {
  for (const auto& [kwinId, number] : numbers_)
    if (number == window) return kwinId;
  return std::nullopt;
}

}  // namespace zumi
