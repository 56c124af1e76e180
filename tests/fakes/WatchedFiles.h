// Real files that count the bytes their reads return and call the test back after each read.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace zumi::fake {

// `files`, counting the bytes that reads return and calling `afterRead` after each.
class WatchedFiles final : public Files {
 public:
  // Only a reference is kept, so the wrapped files must outlive this object.
  explicit WatchedFiles(Files& files) : files_(files) {}
  std::optional<std::vector<std::string>> list(const std::string& directory) override {
    return files_.list(directory);
  }
  std::optional<std::string> read(const std::string& path) override {
    return counted(files_.read(path));
  }
  std::optional<std::string> readAtMost(const std::string& path, std::size_t maxBytes) override {
    // What counts is the size returned, not the size of the file: at most maxBytes if the wrapped
    // read keeps to its limit.
    return counted(files_.readAtMost(path, maxBytes));
  }
  Status writeAtomic(const std::string& path, std::string_view bytes) override {
    return files_.writeAtomic(path, bytes);
  }
  bool remove(const std::string& path) override { return files_.remove(path); }
  Status createDirectories(const std::string& path) override {
    return files_.createDirectories(path);
  }
  bool exists(const std::string& path) override { return files_.exists(path); }
  bool isExecutable(const std::string& path) override { return files_.isExecutable(path); }
  std::string resolveSymlinks(const std::string& path) override {
    return files_.resolveSymlinks(path);
  }

  std::size_t bytesRead = 0;
  std::function<void()> afterRead;

 private:
  // The count is updated before the callback, which therefore sees a total that includes this
  // read. The bytes are already in hand, so a callback that changes the file affects only later
  // reads. A failed read adds nothing but still calls back: 10 bytes and then a missing file give
  // bytesRead 10 and two calls.
  std::optional<std::string> counted(std::optional<std::string> bytes) {
    if (bytes) bytesRead += bytes->size();
    if (afterRead) afterRead();
    return bytes;
  }
  Files& files_;
};

}  // namespace zumi::fake
