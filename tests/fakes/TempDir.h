// A temporary directory for one test, removed with everything in it afterwards, even where the
// test took permissions away.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zumi::fake {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // `name` inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace zumi::fake
