// The label length a tick chooses: the control file's, else the newest strip window's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/Records.h"

namespace zumi {

inline constexpr std::int64_t kMinLabelLength = 2;
inline constexpr std::int64_t kMaxLabelLength = 12;

std::int64_t clampedLabelLength(std::int64_t length);

// The control file's "labelLength" if it has one; otherwise the desktop "labelLength" of the
// newest (by "time", ties in list order) desktop window among the strip windows, or among all
// windows when there is no strip window; clamped to 2..12. Absent when neither gives one: the
// label length then stays as it was.
std::optional<std::int64_t> chosenLabelLength(const std::optional<Control>& control,
                                              const std::vector<WindowEntry>& windows);

}  // namespace zumi
