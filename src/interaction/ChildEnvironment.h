// The environment of the child process that asks VS Code to show a window.
#pragma once

#include <string>
#include <vector>

namespace zumi {

// `own` ("NAME=value" entries) without "VSCODE_IPC_HOOK_CLI" and "ELECTRON_RUN_AS_NODE", which
// would make the child talk to the terminal's VS Code or run as plain Node; nothing is added and
// the order is kept.
std::vector<std::string> childEnvironment(const std::vector<std::string>& own);

}  // namespace zumi
