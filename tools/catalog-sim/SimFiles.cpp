// File operations of the simulator, over POSIX.
#include "catalog-sim/SimFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace catalogsim {

namespace {

// Wraps the POSIX calls so that failures come back as a status naming the path and the system's
// reason, or as an absent value when reading. Replacing a file goes through a temporary one and a
// rename, so a reader sees either the old content or the new, not a half-written file.
std::string reason(int error) {
  return std::strerror(error);
}

// Loops because write may take only part of the bytes. A call interrupted by a signal is repeated;
// on other errors errno is left for the caller.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file gives an empty text, not an absent one: having nothing to copy marks the output
  // stream as failed, not the input.
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

zumi::Status writeAtomically(const std::string& path, const std::string& bytes) {
  static unsigned counter = 0;
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Placed in the target's directory because rename cannot cross file systems. The process id and
  // counter keep names apart: "/s/a.json" might use "/s/.a.json.tmp-42-1".
  const std::string temporary = directory + "/." + name + ".tmp-" + std::to_string(::getpid()) +
                                "-" + std::to_string(++counter);

  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return zumi::Status::failure(temporary + ": " + reason(errno));
  bool written = writeAll(fd, bytes);
  // Saved at once, because close and unlink below may overwrite errno.
  int error = errno;
  // Some write errors show up only on close, so a failure here also prevents the rename.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return zumi::Status::success();
  if (written) error = errno;
  ::unlink(temporary.c_str());
  return zumi::Status::failure(path + ": " + reason(error));
}

// The result is ignored, so a file that is already gone is not an error.
void removeFile(const std::string& path) {
  ::unlink(path.c_str());
}

// Creates missing parents too, and succeeds if the directory already exists.
zumi::Status makeDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return zumi::Status::failure(path + ": " + error.message());
  return zumi::Status::success();
}

// Makes one level only: a missing parent or an existing path is a failure, unlike in
// makeDirectories().
zumi::Status makeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return zumi::Status::success();
  return zumi::Status::failure(path + ": " + reason(errno));
}

}  // namespace catalogsim
