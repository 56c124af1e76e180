// The plain text of a title: its text runs, with U+FFFC at each icon's one position.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Title.h"

namespace zumi {

std::string plainText(const Title& title);
// The title's length in UTF-16 units, the unit of icon positions; an icon counts one.
std::size_t utf16Length(const Title& title);
std::size_t utf16Length(const TitleRun& run);

// When `after` shows the same text as `before` and differs from it in icons only, the positions of
// the runs that changed (none at all when the titles are equal); absent when the number of runs,
// a run's kind or any text run differs, so that the title has to be laid out again.
std::optional<std::vector<std::size_t>> changedIcons(const Title& before, const Title& after);

}  // namespace zumi
