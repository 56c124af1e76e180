// The file system through POSIX calls: listing, non-blocking whole-file reads, atomic writes.
#pragma once

#include <cstddef>

#include "platform/Files.h"

namespace zumi {

class PosixFiles final : public Files {
 public:
  // Files larger than this are not read. Registry records, control, result and heartbeat files
  // are a few kilobytes; a catalog tree of thousands of groups stays far below it. The cap keeps
  // a stray large file named like a record (a log, a dump) from being read into memory every two
  // seconds.
  static constexpr std::size_t kMaxReadBytes = 16 * 1024 * 1024;

  std::optional<std::vector<std::string>> list(const std::string& directory) override;
  std::optional<std::string> read(const std::string& path) override;
  std::optional<std::string> readAtMost(const std::string& path, std::size_t maxBytes) override;
  Status writeAtomic(const std::string& path, std::string_view bytes) override;
  bool remove(const std::string& path) override;
  Status createDirectories(const std::string& path) override;
  bool exists(const std::string& path) override;
  bool isExecutable(const std::string& path) override;
  std::string resolveSymlinks(const std::string& path) override;
};

}  // namespace zumi
