// Which application bundle an executable file is the executable of, remembered between listings
// of the running processes.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "platform/Bundles.h"

namespace zumi {

// The directory that holds `path`: "/a/b" gives "/a"; "/a", "/" and a path without "/" give "/",
// so that a walk upwards always ends.
std::string parentDirectory(const std::string& path);

class BundleFinder {
 public:
  explicit BundleFinder(Bundles& bundles) : bundles_(bundles) {}

  // The nearest directory above `executable` (an absolute path) that `bundles` recognises, when
  // `executable` is that bundle's executable. An answer stands for the rest of the listing, and
  // in later listings while the file at the path stays the same one, so an installed update or a
  // new file there is looked at afresh.
  std::optional<std::string> bundleOf(const std::string& executable);

  // Ends a listing: forgets the executables it did not ask about, so that what is remembered
  // never outgrows the processes that run; the others are checked against their files again
  // when the next listing asks.
  void endListing();

 private:
  struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const FileIdentity& other) const;
  };
  struct Known {
    FileIdentity file;
    std::optional<std::string> bundle;
    bool checked = true;  // against its file, in this listing
  };

  static std::optional<FileIdentity> identify(const std::string& path);
  std::optional<std::string> find(const std::string& executable);

  Bundles& bundles_;
  std::map<std::string, Known> known_;
};

}  // namespace zumi
