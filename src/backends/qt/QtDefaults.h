// The user defaults in Qt's settings: ~/.config/Zumistrip/zumistrip.conf (XDG_CONFIG_HOME).
#pragma once

#include <optional>
#include <string>

#include "platform/Defaults.h"

namespace zumi {

// Holds no state: each call opens the settings anew, and setters sync before returning. A value
// that is missing or does not convert reads as absent.
class QtDefaults final : public Defaults {
 public:
  bool has(const std::string& key) override;
  void setDouble(const std::string& key, double value) override;
  std::optional<double> doubleValue(const std::string& key) override;
  std::optional<bool> boolValue(const std::string& key) override;
  void setBool(const std::string& key, bool value) override;
};

}  // namespace zumi
