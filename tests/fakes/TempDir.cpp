// A temporary directory for one test.
#include "TempDir.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zumi::fake {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zumi-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy of the
  // pattern.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

TempDir::~TempDir() {
  // Errors go into this code and are dropped, because a destructor must not throw.
  std::error_code ignored;
  // Give back the permissions a test took away from any directory, so that removal succeeds.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // The mode is restored before the iterator advances, since advancing is what opens the
    // directory. Links are skipped: chmod follows them and would change a directory outside this
    // one.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
  }
  ::chmod(path_.c_str(), 0700);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  // A missing file reads as an empty string, just like an empty one; exists() tells them apart.
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempDir::exists(const std::string& name) const {
  // The link itself is examined, so a dangling symlink counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(file(name)));
}

}  // namespace zumi::fake
