// Paths of the program's files in the storage directory.
#include "protocol/StorageFiles.h"

namespace zumi {

std::string pathIn(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace zumi
