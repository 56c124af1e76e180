// Finding the VS Code application from the launcher path, and the running instance of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Bundles.h"
#include "platform/Files.h"
#include "platform/Workspace.h"

namespace zumi {

// The application bundle that holds the launcher: `cli` with its symbolic links resolved, then
// its parent directories in turn until one is a bundle. "/" when none is.
std::string editorBundle(Files& files, Bundles& bundles, const std::string& cli);

// The first running, not terminated application whose bundle path, symbolic links resolved, is
// `bundle` (text equality); null when there is none.
std::shared_ptr<RunningApplication> findRunningEditor(
    const std::vector<std::shared_ptr<RunningApplication>>& applications, const std::string& bundle,
    Files& files);

// `path` without its last component: "/a/b" gives "/a", "/a" and "/" give "/". A path without
// any "/" gives "/" as well, so that a walk upwards always ends.
std::string parentPath(const std::string& path);

}  // namespace zumi
