// What the registry reader keeps from one read to the next: by file name, the record the file's
// bytes decoded to, remembered as the last answer of decoding those bytes. It holds only the files
// listed at the last read, and none larger than kMaxCachedBytes (a record is about a kilobyte; a
// huge file is decoded each time rather than kept).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/LastAnswer.h"
#include "protocol/Records.h"

namespace zumi {

inline constexpr std::size_t kMaxCachedBytes = 64 * 1024;

struct RegistryCache {
  // A file's record for its bytes; absent: the bytes do not decode.
  using Decoded = LastAnswer<std::optional<WindowEntry>, std::string>;
  std::unordered_map<std::string, Decoded> files;
  // The files the last read left unread for its budget, in the order they are to be read.
  std::vector<std::string> deferred;
};

}  // namespace zumi
