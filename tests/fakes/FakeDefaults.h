// User defaults held in memory.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Defaults.h"

namespace zumi::fake {

// Stores defaults in one map per type, and the setters keep a key in a single map by erasing it
// from the other two. Readers look only in the map of their own type, so a key stored as another
// type gives nullopt while has still reports it.
class FakeDefaults final : public Defaults {
 public:
  bool has(const std::string& key) override {
    return values.contains(key) || flags.contains(key) || otherValues.contains(key);
  }
  void setDouble(const std::string& key, double value) override {
    // Without the erasures, a former bool would still answer boolValue after becoming a number.
    otherValues.erase(key);
    flags.erase(key);
    values[key] = value;
  }
  std::optional<double> doubleValue(const std::string& key) override {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  std::optional<bool> boolValue(const std::string& key) override {
    const auto found = flags.find(key);
    if (found == flags.end()) return std::nullopt;
    return found->second;
  }
  void setBool(const std::string& key, bool value) override {
    otherValues.erase(key);
    values.erase(key);
    flags[key] = value;
  }

  std::map<std::string, double> values;
  std::map<std::string, bool> flags;
  // Values of other types (text, ...) as the user's tools might leave them.
  std::map<std::string, std::string> otherValues;
};

}  // namespace zumi::fake
