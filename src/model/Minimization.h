// The suffix that tells whether a project's windows are minimised.
#pragma once

#include <optional>
#include <string>

namespace zumi {

// " · Окно свёрнуто" when minimised, " · Свёрнутость не определена" when it cannot be told,
// nothing when not minimised.
std::string minimizationSuffix(const std::optional<bool>& minimized);

}  // namespace zumi
