// Application bundles: recognising one, finding its executable, and the program's own version.
#pragma once

#include <optional>
#include <string>

namespace zumi {

class Bundles {
 public:
  virtual ~Bundles() = default;
  virtual bool isBundle(const std::string& directory) = 0;
  virtual std::optional<std::string> executable(const std::string& bundle) = 0;
  virtual std::string ownVersion() = 0;
};

}  // namespace zumi
