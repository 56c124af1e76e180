// The file-system path of a window's target URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zumi {

// The percent-decoded path of a local file URL ("file:///p", "file://localhost/p" or "file:/p";
// the scheme and "localhost" in any case), without trailing slashes (the root stays "/"). Absent
// when the text is not such a URL: another scheme, a host other than "localhost", a user or
// port, a path that is empty or not absolute, a broken percent escape, or an encoded NUL.
std::optional<std::string> filePathFromUrl(std::string_view url);

}  // namespace zumi
