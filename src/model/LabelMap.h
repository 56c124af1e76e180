// The label map: each project folder's short label in the strip.
#pragma once

#include <string>
#include <unordered_map>

namespace zumi {

// Folder to short label.
using LabelMap = std::unordered_map<std::string, std::string>;

}  // namespace zumi
