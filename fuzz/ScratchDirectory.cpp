// A temporary directory for the whole fuzzing process.
#include "ScratchDirectory.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "FuzzCheck.h"

namespace zumi::fuzz {

ScratchDirectory::ScratchDirectory() {
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) temporary = "/tmp";  // TMPDIR names no directory
  const std::string pattern = (temporary / "zumi-fuzz-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  check(::mkdtemp(buffer.data()) != nullptr, "a temporary directory can be made");
  root_ = buffer.data();
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDirectory::fresh(const std::string& name) {
  const std::string path = root_ + "/" + name;
  // Emptied rather than removed and made again: removing a directory is the slowest step here.
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
    check(::mkdir(path.c_str(), 0700) == 0, "a scratch subdirectory can be made");
    return path;
  }
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    entries.push_back(entry.path());
  }
  for (const auto& entry : entries) std::filesystem::remove_all(entry, error);
  check(std::filesystem::is_empty(path, error) && !error, "a scratch subdirectory can be emptied");
  return path;
}

}  // namespace zumi::fuzz
