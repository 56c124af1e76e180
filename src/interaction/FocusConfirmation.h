// Binding a window record by focus: the same focused window seen twice while its record ages.
#pragma once

#include <optional>

#include "interaction/FocusCandidate.h"
#include "protocol/Records.h"

namespace zumi {

// Whether the focus seen now confirms the previous observation: the same record `focused`, the
// same window (`sameWindow`, decided by the accessibility layer) and a record time that has
// grown since then.
bool confirmsFocus(const std::optional<FocusCandidate>& previous, const WindowEntry& focused,
                   bool sameWindow);

}  // namespace zumi
