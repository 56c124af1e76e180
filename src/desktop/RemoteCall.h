// The command-line verbs that ask the running instance over the session bus, then end.
#pragma once

#include <string>

#include "app/CommandLine.h"

namespace zumi {

inline constexpr int kExitNoInstance = 1;

// The process's working directory; "/" when it cannot be read.
std::string workingDirectory();

// Sends `request` to the running instance and returns the exit status: 0 when it was asked, 1
// with one line on standard error when no instance answers (or the bus does not answer within
// a few seconds), 2 when the request lacks its folder.
int askRunningInstance(const RemoteRequest& request);

}  // namespace zumi
