// Which application bundle an executable file is the executable of.
#include "backends/linux/BundleFinder.h"

#include <sys/stat.h>

#include <cstdlib>

namespace zumi {

namespace {

// Finds the bundle an executable belongs to by walking up its directories, and caches the answer,
// including "none", per path. bundleOf() trusts an entry already checked in this listing,
// otherwise compares the file's identity and calls find() only if it differs. The caller must call
// endListing() after each listing, as that makes the entries due for checking again.
std::string resolved(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string result = real;
  std::free(real);
  return result;
}

}  // namespace

std::string parentDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

bool BundleFinder::FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<BundleFinder::FileIdentity> BundleFinder::identify(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, status.st_mtim};
}

std::optional<std::string> BundleFinder::bundleOf(const std::string& executable) {
  // Many processes run the same executable; its file is looked at once a listing.
  const auto it = known_.find(executable);
  if (it != known_.end() && it->second.checked) return it->second.bundle;
  const std::optional<FileIdentity> file = identify(executable);
  // Without an identity an answer could not be checked later, so it is worked out but not
  // remembered.
  if (!file) {
    known_.erase(executable);
    return find(executable);
  }
  if (it != known_.end() && it->second.file == *file) {
    it->second.checked = true;
    return it->second.bundle;
  }
  std::optional<std::string> bundle = find(executable);
  known_.insert_or_assign(executable, Known{*file, bundle, true});
  return bundle;
}

void BundleFinder::endListing() {
  // Entries not asked for must go before the flags are cleared, or everything would be erased.
  std::erase_if(known_, [](const auto& entry) { return !entry.second.checked; });
  for (auto& entry : known_) entry.second.checked = false;
}

std::optional<std::string> BundleFinder::find(const std::string& executable) {
  if (executable.empty() || executable.front() != '/') return std::nullopt;
  std::string directory = resolved(parentDirectory(executable));
  // For /opt/app/bin/tool this tries /opt/app/bin, /opt/app, /opt and then /.
  for (;;) {
    if (bundles_.isBundle(directory)) break;
    if (directory == "/") return std::nullopt;
    directory = parentDirectory(directory);
  }
  const std::optional<std::string> main = bundles_.executable(directory);
  // The nearest bundle decides: if its main executable is another file, the walk does not go on to
  // an outer bundle. Both paths are resolved, so symbolic links do not make the same file look
  // different.
  if (!main || resolved(*main) != resolved(executable)) return std::nullopt;
  return directory;
}

}  // namespace zumi
