// The user defaults: the program's few persisted preferences.
#pragma once

#include <string>

namespace zumi {

class Defaults {
 public:
  virtual ~Defaults() = default;
  virtual bool has(const std::string& key) = 0;
  virtual void setDouble(const std::string& key, double value) = 0;
};

}  // namespace zumi
