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

class BundleFinder {
 public:
  explicit BundleFinder(Bundles& bundles) : bundles_(bundles) {}

  // The nearest directory above `executable` (an absolute path) that `bundles` recognises, when
  // `executable` is that bundle's executable. An answer is remembered while the file at the path
  // stays the same one, so an installed update or a new file there is looked at afresh.
  std::optional<std::string> bundleOf(const std::string& executable);

  // Forgets the executables not asked about since the last call, so that what is remembered
  // never outgrows the processes that run.
  void forgetUnused();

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
    bool used = true;
  };

  static std::optional<FileIdentity> identify(const std::string& path);
  std::optional<std::string> find(const std::string& executable);

  Bundles& bundles_;
  std::map<std::string, Known> known_;
};

}  // namespace zumi
