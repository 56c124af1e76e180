// The simulated VS Code windows and the pure operations that change them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace catalogsim {

struct SimProject {
  std::string folder;
  std::string name;
};

// How a window's agent status is chosen.
struct AgentSetting {
  enum class Mode { Cycle, Fixed, Absent };
  Mode mode = Mode::Cycle;
  std::string status;  // Fixed only
  std::string folder;  // written as the agent's "folder" when not empty
};

struct SimWindow {
  std::string id;
  int number = 0;  // 1-based order of opening; offsets the agent cycle
  int pid = 0;     // 0 until the shell assigns one
  std::string target;
  std::string workspaceFile;  // the file the target names, when it is a workspace
  std::vector<SimProject> projects;
  bool focused = false;
  AgentSetting agent;
  bool refreshing = true;          // false: the file is left to go stale
  bool crashed = false;            // its process is gone; never refreshed again
  bool agentFrozen = false;        // "agentTime" no longer advances
  double agentTime = 0;            // last "agentTime" written
  int writtenSecond = -1;          // second of the last write; -1: never written
  std::set<std::string> answered;  // creation request ids already handled
};

struct World {
  std::vector<SimWindow> windows;
  int opened = 0;  // windows opened so far; numbers the next one
};

// The file name of a window record.
std::string registryFileName(const std::string& windowId);
// The creation request file a window watches.
std::string requestFileName(const std::string& windowId);

// Whether `id` can name a window: not empty, no "/", no leading ".", no NUL.
bool usableWindowId(const std::string& id);

// The display names of the first `count` generated projects, unique.
std::vector<std::string> projectNames(int count);

// Opens a window on `projects`: with one project its target is that folder, otherwise the
// workspace file `root`/<id>.code-workspace. An empty `id` takes the next "win-N". Returns
// the new window, or absent when the id is unusable or already taken.
SimWindow* openWindow(World& world, std::string id, std::vector<SimProject> projects,
                      const std::string& root);

SimWindow* findWindow(World& world, const std::string& id);

// Gives the focus to `id` alone; an absent id leaves no window focused. False when no
// window has that id (nothing changes then).
bool focusWindow(World& world, const std::optional<std::string>& id);

// Removes and returns the window, or absent when there is none with that id.
std::optional<SimWindow> closeWindow(World& world, const std::string& id);

// Whether this window's extension runs and so writes its file and answers requests.
bool isLive(const SimWindow& window);

}  // namespace catalogsim
