// The file system through POSIX calls.
#include "backends/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace zumi {
namespace {

std::string errorText(int error) {
  return std::strerror(error);
}

// Closes a descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a delayed write error shows up here).
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Six random characters of the same alphabet as mkstemp's.
std::string randomSuffix() {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Uniqueness comes from O_EXCL; the seed only makes collisions, and so retries, rare.
  thread_local std::mt19937_64 generator{
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32)};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  std::string suffix(6, 'X');
  for (char& c : suffix) c = alphabet[pick(generator)];
  return suffix;
}

// The longest name a directory entry takes, in bytes.
constexpr std::size_t kMaxNameBytes = 255;
// What a temporary name adds to the target's: "." before it, "." and six random characters after.
constexpr std::size_t kTemporaryExtraBytes = 8;

// Creates a new, unique file ".<name>.XXXXXX" beside `path`, open for writing; sets `temporary`.
// A name too long for that is cut, so that any name a file can have can be written.
// It is created like mkostemp's (O_EXCL, close-on-exec, never through a symbolic link), but with
// mode 0666 so that the kernel applies the umask, as for any new file: mkostemp's 0600 would keep
// the catalog extension, or another user's tool, from reading a file that the program means to
// share, and reading the umask back to widen it afterwards races with other threads.
int createTemporary(const std::string& path, std::string& temporary) {
  const auto slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  name.resize(std::min(name.size(), kMaxNameBytes - kTemporaryExtraBytes));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = directory + "." + name + "." + randomSuffix();
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> PosixFiles::list(const std::string& directory) {
  DIR* stream = ::opendir(directory.c_str());  // close-on-exec in glibc
  if (stream == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  const int error = errno;
  ::closedir(stream);
  if (error != 0) return std::nullopt;
  return names;
}

std::optional<std::string> PosixFiles::read(const std::string& path) {
  return readAtMost(path, kMaxReadBytes);
}

std::optional<std::string> PosixFiles::readAtMost(const std::string& path, std::size_t maxBytes) {
  maxBytes = std::min(maxBytes, kMaxReadBytes);
  // O_NONBLOCK: opening a FIFO (or a device) named like a record returns at once instead of
  // waiting for a writer; fstat then refuses it. O_NOCTTY: a terminal never becomes ours.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > maxBytes) return std::nullopt;  // it grew while being read
  }
  return bytes;
}

Status PosixFiles::writeAtomic(const std::string& path, std::string_view bytes) {
  std::string temporary;
  Descriptor fd(createTemporary(path, temporary));
  if (fd.get() < 0) return Status::failure(errorText(errno));
  // No fsync: the files written here are rewritten every two seconds (heartbeat) or matter only
  // while the system runs (control file, creation request); the rename alone gives readers the
  // old or the new content, never a part, and a sync every tick would wake the disk for nothing.
  if (!writeAll(fd.get(), bytes) || fd.close() != 0 ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Status::failure(errorText(error));
  }
  return Status::success();
}

bool PosixFiles::remove(const std::string& path) {
  std::error_code error;
  return std::filesystem::remove(path, error) && !error;
}

Status PosixFiles::createDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return Status::failure(error.message());
  // create_directories reports no error for an existing path of another kind.
  if (!std::filesystem::is_directory(path, error)) {
    return Status::failure(errorText(ENOTDIR));
  }
  return Status::success();
}

bool PosixFiles::exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

bool PosixFiles::isExecutable(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string PosixFiles::resolveSymlinks(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result = resolved;
  std::free(resolved);
  return result;
}

}  // namespace zumi
