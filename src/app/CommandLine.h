// The command line and the start-up values decided from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

inline constexpr std::string_view kStorageSubpath =
    "Code/User/globalStorage/zumi.zumi-project-catalog/windows";
// Where /usr/bin/code points on a Linux installation of VS Code.
inline constexpr std::string_view kDefaultLauncher = "/usr/share/code/bin/code";

inline constexpr int kExitBadPath = 2;
inline constexpr int kExitLockUnopenable = 3;
inline constexpr int kExitDirectoryUncreatable = 1;
inline constexpr int kExitDisplayUnopenable = 1;

// The element after the first element exactly equal to `name`; absent when there is none or
// that element is the last one. Element 0, the program's path, takes part.
std::optional<std::string> argument(const std::vector<std::string>& arguments,
                                    std::string_view name);
bool contains(const std::vector<std::string>& arguments, std::string_view name);

struct StartupValues {
  std::string directory;
  std::string cli;
  bool standalone = true;
};

// The directory, launcher and standalone flag; absent when a path is not absolute (exit 2).
std::optional<StartupValues> startupValues(const std::vector<std::string>& arguments,
                                           const std::string& support);

// A request for the running instance, made from the command line: the method of the program's
// bus interface and its folder ("" for none).
struct RemoteRequest {
  std::string method;
  std::string folder;
  friend bool operator==(const RemoteRequest&, const RemoteRequest&) = default;
};

// "--next-waiting" asks for the jump ("NextWaiting"); "--open FOLDER" for a project ("Open"),
// a relative FOLDER taken from `workingDirectory` and "." and ".." steps resolved; the first of
// them on the line wins. "--open" without a folder gives "Open" with "". Absent: neither.
std::optional<RemoteRequest> remoteRequest(const std::vector<std::string>& arguments,
                                           const std::string& workingDirectory);

// The user's configuration directory, where desktop applications keep their support files:
// $XDG_CONFIG_HOME when it is absolute, else $HOME/.config.
std::string supportDirectory(const char* xdgConfigHome, const char* home);

}  // namespace zumi
