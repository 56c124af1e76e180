// Choosing the window record to switch to for a project folder.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "protocol/Records.h"

namespace zumi {

// The first record, focused records first and otherwise in reader order, whose desktop lists a
// project with exactly this folder (text equality; no path normalisation). Absent when none
// does.
std::optional<WindowEntry> chooseWindow(const std::vector<WindowEntry>& windows,
                                        std::string_view folder);

}  // namespace zumi
