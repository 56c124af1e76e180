// How wide the strip may grow on a screen, and how wide the status item is for its title.
#pragma once

#include <optional>

namespace zumi {

// The width the title may take on a screen `screenWidth` points wide: 0.55 of the screen less
// 65 points (at least 115), at most 1135; without a screen, the value for a 1440 point screen.
double widthLimit(std::optional<double> screenWidth);

// The status item's length: the title's drawn width rounded up to a whole point, plus 12.
double stripLength(double titleWidth);

}  // namespace zumi
