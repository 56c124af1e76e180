// The environment of the child process that asks VS Code to show a window.
#include "interaction/ChildEnvironment.h"

#include <string_view>

namespace zumi {

std::vector<std::string> childEnvironment(const std::vector<std::string>& own) {
  std::vector<std::string> environment;
  for (const std::string& entry : own) {
    const std::string_view name = std::string_view(entry).substr(0, entry.find('='));
    if (name == "VSCODE_IPC_HOOK_CLI" || name == "ELECTRON_RUN_AS_NODE") continue;
    environment.push_back(entry);
  }
  return environment;
}

}  // namespace zumi
