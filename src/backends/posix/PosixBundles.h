// Application bundles on disk: the original platform's ".app" layout and VS Code's Linux
// install directory; and the program's own version.
#pragma once

#include "platform/Bundles.h"

namespace zumi {

class PosixBundles final : public Bundles {
 public:
  bool isBundle(const std::string& directory) override;
  std::optional<std::string> executable(const std::string& bundle) override;
  std::string ownVersion() override;
};

}  // namespace zumi
