// What a directory tree holds, entry by entry.
#include "DirectorySnapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace zumi::fuzz {
namespace {

// The bytes of a regular file, or a marker when it cannot be read (mode 000 for a normal user).
std::string contentOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return "<unreadable>";
  std::string bytes;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

std::string describe(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "<vanished>";
  std::string description = std::to_string(status.st_mode) + " " + std::to_string(status.st_size) +
                            " " + std::to_string(status.st_ino) + " " +
                            std::to_string(status.st_mtim.tv_sec) + "." +
                            std::to_string(status.st_mtim.tv_nsec) + " ";
  if (S_ISREG(status.st_mode)) {
    description += contentOf(path);
  } else if (S_ISLNK(status.st_mode)) {
    std::error_code error;
    description += std::filesystem::read_symlink(path, error).string();
  }
  return description;
}

}  // namespace

std::map<std::string, std::string> snapshot(const std::string& directory) {
  std::map<std::string, std::string> entries;
  std::error_code error;
  // Does not follow symbolic links to directories.
  for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    entries[path.substr(directory.size())] = describe(path);
  }
  if (error) entries["<listing failed>"] = error.message();
  return entries;
}

}  // namespace zumi::fuzz
