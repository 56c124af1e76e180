// Where a press lands while a menu is open.
#include <gtest/gtest.h>

#include "backends/qt/MenuPress.h"

namespace zumi {
namespace {

TEST(MenuPress, APressIsTheMenusTheStripsOrNobodys) {
  // A menu under the right strip, overlapping it by its top row; a second strip to the left.
  const std::vector<Rect> menus = {Rect{900, 23, 300, 200}};
  const std::vector<Rect> strips = {Rect{1000, 0, 200, 24}, Rect{100, 0, 50, 24}};
  struct Case {
    const char* name;
    Point press;
    MenuPressLanding landing;
  } cases[] = {
      {"inside the menu", {950, 100}, {MenuPressTarget::menu, 0, {}}},
      {"on the menu's top left corner", {900, 23}, {MenuPressTarget::menu, 0, {}}},
      {"where the menu lies over the strip", {1100, 23}, {MenuPressTarget::menu, 0, {}}},
      {"on a label of the strip", {1040, 12}, {MenuPressTarget::strip, 0, {40, 12}}},
      {"on the strip's top left corner", {1000, 0}, {MenuPressTarget::strip, 0, {0, 0}}},
      {"on the other strip", {120, 5}, {MenuPressTarget::strip, 1, {20, 5}}},
      {"just right of the strip", {1200, 12}, {MenuPressTarget::elsewhere, 0, {}}},
      {"just below the menu", {950, 223}, {MenuPressTarget::elsewhere, 0, {}}},
      {"on a native window far away", {20, 700}, {MenuPressTarget::elsewhere, 0, {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menuPressLanding(c.press, menus, strips), c.landing) << c.name;
  }
}

TEST(MenuPress, WithoutMenusOrStripsEveryPressIsElsewhere) {
  EXPECT_EQ(menuPressLanding(Point{10, 10}, {}, {}).target, MenuPressTarget::elsewhere);
  EXPECT_EQ(menuPressLanding(Point{10, 10}, {}, {Rect{0, 0, 0, 0}}).target,
            MenuPressTarget::elsewhere);
}

}  // namespace
}  // namespace zumi
