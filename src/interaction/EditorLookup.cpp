// Finding the VS Code application from the launcher path, and the running instance of it.
#include "interaction/EditorLookup.h"

#include "text/Canonical.h"

namespace zumi {

namespace {

// A path as a file URL gives it back: trailing slashes dropped, the root kept.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string parentPath(const std::string& path) {
  const std::string trimmed = withoutTrailingSlashes(path);
  const std::size_t slash = trimmed.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return trimmed.substr(0, slash);
}

std::string editorBundle(Files& files, Bundles& bundles, const std::string& cli) {
  std::string path = withoutTrailingSlashes(files.resolveSymlinks(cli));
  while (path != "/" && !bundles.isBundle(path)) path = parentPath(path);
  return path;
}

std::shared_ptr<RunningApplication> findRunningEditor(
    const std::vector<std::shared_ptr<RunningApplication>>& applications, const std::string& bundle,
    Files& files) {
  for (const std::shared_ptr<RunningApplication>& application : applications) {
    if (!application || application->isTerminated()) continue;
    const std::optional<std::string> location = application->bundlePath();
    if (!location) continue;
    if (textEqual(withoutTrailingSlashes(files.resolveSymlinks(*location)), bundle)) {
      return application;
    }
  }
  return nullptr;
}

}  // namespace zumi
