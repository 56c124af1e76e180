// User defaults held in memory.
#pragma once

#include <map>
#include <string>

#include "platform/Defaults.h"

namespace zumi::fake {

class FakeDefaults final : public Defaults {
 public:
  bool has(const std::string& key) override { return values.contains(key); }
  void setDouble(const std::string& key, double value) override { values[key] = value; }

  std::map<std::string, double> values;
};

}  // namespace zumi::fake
