// File operations of the simulator: whole reads, atomic writes, removal, directories.
#pragma once

#include <optional>
#include <string>

#include "platform/Status.h"

namespace catalogsim {

// The whole file, or absent when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Writes `bytes` to a temporary file beginning with "." in the same directory, then renames
// it over `path`; the temporary file is removed when anything fails.
zumi::Status writeAtomically(const std::string& path, const std::string& bytes);

// Removes a file; a missing file is fine.
void removeFile(const std::string& path);

// Makes a directory and its missing parents, for the simulator's own folders.
zumi::Status makeDirectories(const std::string& path);

// Makes one directory (its parent must exist); the failure names the path and the reason.
zumi::Status makeDirectory(const std::string& path);

}  // namespace catalogsim
