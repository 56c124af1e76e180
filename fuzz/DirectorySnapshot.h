// What a directory tree holds, entry by entry, to show that reading it changed nothing.
#pragma once

#include <map>
#include <string>

namespace zumi::fuzz {

// Path (relative to `directory`) → kind, mode, size, inode, modification time, and the bytes of
// a regular file or the target of a symbolic link. Links are not followed; FIFOs are not opened.
std::map<std::string, std::string> snapshot(const std::string& directory);

}  // namespace zumi::fuzz
