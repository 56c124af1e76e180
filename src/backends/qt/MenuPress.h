// Where a press lands while a menu is open: on the menu, on a strip, or elsewhere.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Geometry.h"

namespace zumi {

enum class MenuPressTarget { menu, strip, elsewhere };

struct MenuPressLanding {
  MenuPressTarget target = MenuPressTarget::elsewhere;
  std::size_t strip = 0;  // which strip, for a press on one
  Point inStrip;          // the press in that strip's coordinates
  friend bool operator==(const MenuPressLanding&, const MenuPressLanding&) = default;
};

// A press at `point` (screen coordinates) while the menus `menus` (the menu and its open
// submenus) are shown above the strips `strips`. A press on a menu is the menu's own; any other
// press closes the menu, and one on a strip is then that strip's click as well. Rectangles
// include their left and top edges, not their right and bottom ones; menus lie above strips.
MenuPressLanding menuPressLanding(Point point, const std::vector<Rect>& menus,
                                  const std::vector<Rect>& strips);

}  // namespace zumi
