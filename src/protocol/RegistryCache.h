// What the registry reader decoded at its last read, by file name: a file whose bytes are the
// same as then is not decoded again. It holds only the files listed at the last read.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "protocol/Records.h"

namespace zumi {

struct RegistryCache {
  struct Decoded {
    std::string bytes;
    std::optional<WindowEntry> entry;  // absent: the bytes do not decode
  };
  std::unordered_map<std::string, Decoded> files;
};

}  // namespace zumi
