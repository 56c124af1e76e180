// Parsing the command line into the start-up values.
#include "app/CommandLine.h"

#include <algorithm>
#include <filesystem>

namespace zumi {

std::optional<std::string> argument(const std::vector<std::string>& arguments,
                                    std::string_view name) {
  auto it = std::find(arguments.begin(), arguments.end(), name);
  // The next element is taken as it stands, even when it is itself an option: "--storage
  // --standalone" gives the directory "--standalone", which startupValues then refuses as not
  // absolute.
  if (it == arguments.end() || std::next(it) == arguments.end()) return std::nullopt;
  return *std::next(it);
}

bool contains(const std::vector<std::string>& arguments, std::string_view name) {
  return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
}

std::optional<StartupValues> startupValues(const std::vector<std::string>& arguments,
                                           const std::string& support) {
  StartupValues values;
  const std::optional<std::string> storage = argument(arguments, "--storage");
  // Without "--storage" the run is standalone whether or not the flag is given; with it, only the
  // flag makes it so.
  values.standalone = !storage || contains(arguments, "--standalone");
  if (storage) {
    values.directory = *storage;
  } else {
    values.directory = support;
    // Exactly one slash joins the two parts, whether or not `support` ends in one; an empty
    // `support` leads to a path under "/".
    if (values.directory.empty() || values.directory.back() != '/') values.directory += '/';
    values.directory += kStorageSubpath;
  }
  values.cli = argument(arguments, "--cli").value_or(std::string(kDefaultLauncher));
  if (!values.directory.starts_with('/') || !values.cli.starts_with('/')) return std::nullopt;
  return values;
}

std::optional<RemoteRequest> remoteRequest(const std::vector<std::string>& arguments,
                                           const std::string& workingDirectory) {
  // Element 0 is the program's path and is skipped; an empty vector must not be advanced past its
  // end.
  for (auto it = arguments.begin() + (arguments.empty() ? 0 : 1); it != arguments.end(); ++it) {
    if (*it == "--next-waiting") return RemoteRequest{"NextWaiting", ""};
    if (*it != "--open") continue;
    if (std::next(it) == arguments.end() || std::next(it)->empty()) {
      return RemoteRequest{"Open", ""};
    }
    std::filesystem::path folder(*std::next(it));
    // From "/home/u/a", "../b/" becomes "/home/u/a/../b/", then "/home/u/b/", and loses its slash
    // below. The steps are resolved on the text alone, so the folder need not exist and links are
    // not followed.
    if (folder.is_relative()) folder = std::filesystem::path(workingDirectory) / folder;
    std::string text = folder.lexically_normal().string();
    // The length test keeps the root "/" whole.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return RemoteRequest{"Open", text};
  }
  return std::nullopt;
}

std::string supportDirectory(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return xdgConfigHome;
  std::string base = home != nullptr ? home : "";
  // A home of "/" gives "/.config" rather than "//.config"; a null or empty home gives the same.
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/.config";
}

}  // namespace zumi
