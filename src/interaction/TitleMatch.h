// Binding a window record to a VS Code window by the window's title.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Records.h"
#include "text/Canonical.h"

namespace zumi {

// Whether a window title names the project `name`: the title is the name, or ends with
// " — " (em dash) or " - " (hyphen-minus) followed by it. Canonically equivalent forms are
// equal; the comparison takes whole characters at the end of the title.
bool titleMatches(std::string_view title, std::string_view name);

// The name of the one project a record shows; absent without a desktop or with zero or several
// projects.
std::optional<std::string> singleProjectName(const WindowEntry& window);

// How many records show exactly one project of each name.
std::map<std::string, int, TextLess> projectNameCounts(const std::vector<WindowEntry>& windows);

}  // namespace zumi
