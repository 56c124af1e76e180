// The short upper-case labels that stand for the projects in the strip.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Item.h"
#include "model/LabelMap.h"

namespace zumi {

// One label per folder of items (taken in their display order): the first labelLength
// characters of the name, upper-cased; where several items share that start, "…" and the
// name's last three characters follow; where labels are still equal, "·", two characters of the
// parent directory's name and the position within the equal ones. labelLength is not negative.
LabelMap shortLabels(const std::vector<Item>& items, std::int64_t labelLength);

// The name of the directory that holds folder: "/a/work/api" gives "work", "/api" gives "/".
std::string parentDirectoryName(std::string_view folder);

}  // namespace zumi
