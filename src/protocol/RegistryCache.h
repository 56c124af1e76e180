// What the registry reader decoded at its last read, by file name: a file whose bytes are the
// same as then is not decoded again. It holds only the files listed at the last read, and none
// larger than kMaxCachedBytes (a record is about a kilobyte; a huge file is decoded each time
// rather than kept).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/Records.h"

namespace zumi {

inline constexpr std::size_t kMaxCachedBytes = 64 * 1024;

struct RegistryCache {
  struct Decoded {
    std::string bytes;
    std::optional<WindowEntry> entry;  // absent: the bytes do not decode
  };
  std::unordered_map<std::string, Decoded> files;
  // The files the last read left unread for its budget, in the order they are to be read.
  std::vector<std::string> deferred;
};

}  // namespace zumi
