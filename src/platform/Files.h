// The file system as the program uses it: the storage directory and the paths it is given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"

namespace zumi {

class Files {
 public:
  virtual ~Files() = default;
  // Names of the entries of `directory` (hidden ones included), in listing order; absent when
  // the directory cannot be listed.
  virtual std::optional<std::vector<std::string>> list(const std::string& directory) = 0;
  // The whole content of a regular file (symbolic links followed). Absent for anything else:
  // directories, FIFOs, devices, unreadable or oversized files. Never blocks.
  virtual std::optional<std::string> read(const std::string& path) = 0;
  // As read, and absent also for a file larger than `maxBytes`, which is then not read at all
  // (its size is known before).
  virtual std::optional<std::string> readAtMost(const std::string& path, std::size_t maxBytes) = 0;
  // Writes `bytes` to a unique temporary file beginning with "." beside `path`, then renames it
  // over `path`; on failure the temporary file is removed and `path` is untouched.
  virtual Status writeAtomic(const std::string& path, std::string_view bytes) = 0;
  virtual bool remove(const std::string& path) = 0;
  // Creates the directory and its missing parents; an existing directory is success.
  virtual Status createDirectories(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool isExecutable(const std::string& path) = 0;
  // The path with every symbolic link resolved; the path itself when it cannot be resolved.
  virtual std::string resolveSymlinks(const std::string& path) = 0;
};

}  // namespace zumi
