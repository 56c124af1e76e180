// The user defaults: the program's few persisted preferences.
#pragma once

#include <optional>
#include <string>

namespace zumi {

class Defaults {
 public:
  virtual ~Defaults() = default;
  virtual bool has(const std::string& key) = 0;
  virtual void setDouble(const std::string& key, double value) = 0;
  // The value under `key` as a number; absent when there is none or it is not a number.
  virtual std::optional<double> doubleValue(const std::string& key) = 0;
  // The yes-or-no value under `key`; absent when there is none or it is not one.
  virtual std::optional<bool> boolValue(const std::string& key) = 0;
  virtual void setBool(const std::string& key, bool value) = 0;
};

}  // namespace zumi
