// Application bundles as the test declares them: which directories are bundles and their
// executables.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/Bundles.h"

namespace zumi::fake {

class FakeBundles final : public Bundles {
 public:
  // `directory` is a bundle; its executable, when given, is `executable`.
  void add(const std::string& directory, std::optional<std::string> executable = std::nullopt) {
    bundles.insert(directory);
    if (executable) executables[directory] = *executable;
  }

  bool isBundle(const std::string& directory) override { return bundles.contains(directory); }
  std::optional<std::string> executable(const std::string& bundle) override {
    auto found = executables.find(bundle);
    if (found == executables.end()) return std::nullopt;
    return found->second;
  }
  std::string ownVersion() override { return version; }

  std::set<std::string> bundles;
  std::map<std::string, std::string> executables;
  std::string version = "1.0.0";
};

}  // namespace zumi::fake
