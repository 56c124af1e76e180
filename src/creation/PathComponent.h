// The last component of a file path, as the parent chooser shows a chosen folder.
#pragma once

#include <string>
#include <string_view>

namespace zumi {

// The part after the last "/", trailing slashes ignored: "/a/b" and "/a/b/" give "b"; "/" gives
// "/"; a path without a slash is its own last component; "" gives "".
std::string lastPathComponent(std::string_view path);

}  // namespace zumi
