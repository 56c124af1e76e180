// User defaults held in memory.
#pragma once

#include <map>
#include <string>

#include "platform/Defaults.h"

namespace zumi::fake {

class FakeDefaults final : public Defaults {
 public:
  bool has(const std::string& key) override {
    return values.contains(key) || otherValues.contains(key);
  }
  void setDouble(const std::string& key, double value) override {
    otherValues.erase(key);
    values[key] = value;
  }

  std::map<std::string, double> values;
  // Values of other types (text, truth values, ...) as the user's tools might leave them.
  std::map<std::string, std::string> otherValues;
};

}  // namespace zumi::fake
