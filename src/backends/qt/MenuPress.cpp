// Where a press lands while a menu is open: on the menu, on a strip, or elsewhere.
#include "backends/qt/MenuPress.h"

namespace zumi {

MenuPressLanding menuPressLanding(Point point, const std::vector<Rect>& menus,
                                  const std::vector<Rect>& strips) {
  for (const Rect& menu : menus) {
    if (contains(menu, point)) return MenuPressLanding{MenuPressTarget::menu, 0, {}};
  }
  for (std::size_t i = 0; i < strips.size(); ++i) {
    if (contains(strips[i], point)) {
      return MenuPressLanding{MenuPressTarget::strip, i,
                              Point{point.x - strips[i].x, point.y - strips[i].y}};
    }
  }
  return MenuPressLanding{};
}

}  // namespace zumi
