// Colour roles against light and dark palettes.
#include <gtest/gtest.h>

#include "backends/qt/QtColors.h"

namespace zumi {
namespace {

// Builds small palettes by hand and checks which colour each role takes from them. The label roles
// copy palette entries, the green and orange roles have one fixed shade for light palettes and
// another for dark ones, and the white role is the same in both. A second test puts a further
// alpha on top of the role's own. No window or application object is created here.
QPalette palette(QColor window, QColor text, QColor placeholder) {
  QPalette result;
  result.setColor(QPalette::Window, window);
  result.setColor(QPalette::WindowText, text);
  result.setColor(QPalette::PlaceholderText, placeholder);
  return result;
}

TEST(RoleColor, FollowsThePaletteAndItsAppearance) {
  const QPalette light = palette(Qt::white, Qt::black, QColor(0, 0, 0, 128));
  const QPalette dark =
      palette(QColor(30, 30, 30), QColor(240, 240, 240), QColor(240, 240, 240, 128));
  // The white role comes out as 179 because 0.7 × 255 = 178.5 is rounded up. The rows hold
  // references to the two palettes above, which outlive the table.
  struct Case {
    const char* name;
    ColorRole role;
    const QPalette& palette;
    QColor expected;
  } cases[] = {
      {"label, light", ColorRole::label, light, Qt::black},
      {"label, dark", ColorRole::label, dark, QColor(240, 240, 240)},
      {"secondary label, light", ColorRole::secondaryLabel, light, QColor(0, 0, 0, 128)},
      {"secondary label, dark", ColorRole::secondaryLabel, dark, QColor(240, 240, 240, 128)},
      {"green, light", ColorRole::systemGreen, light, QColor(52, 199, 89)},
      {"green, dark", ColorRole::systemGreen, dark, QColor(48, 209, 88)},
      {"orange, light", ColorRole::systemOrange, light, QColor(255, 149, 0)},
      {"orange, dark", ColorRole::systemOrange, dark, QColor(255, 159, 10)},
      {"white 0.7, light", ColorRole::calibratedWhite, light, QColor(179, 179, 179)},
      {"white 0.7, dark", ColorRole::calibratedWhite, dark, QColor(179, 179, 179)},
  };
  // Compared as 8-bit RGBA values, because `QColor` equality also looks at the colour model and at
  // finer channel values.
  for (const Case& c : cases)
    EXPECT_EQ(roleColor(c.role, c.palette).rgba(), c.expected.rgba()) << c.name;
}

TEST(ResolveColor, AppliesTheAlphaOnTopOfTheRole) {
  const QPalette light = palette(Qt::white, Qt::black, QColor(0, 0, 0, 128));
  EXPECT_NEAR(resolveColor(Color{ColorRole::systemGreen, 0.25}, light).alphaF(), 0.25, 0.01);
  // The two alphas multiply: 128/255 is about 0.502, and half of that about 0.251. The tolerance
  // absorbs the rounding of stored channels.
  EXPECT_NEAR(resolveColor(Color{ColorRole::secondaryLabel, 0.5}, light).alphaF(), 0.25, 0.01);
  EXPECT_EQ(resolveColor(Color{ColorRole::label, 1.0}, light).alpha(), 255);
  // Out-of-range alphas are clamped rather than rejected.
  EXPECT_EQ(resolveColor(Color{ColorRole::label, 1.5}, light).alpha(), 255);
  EXPECT_EQ(resolveColor(Color{ColorRole::label, -1}, light).alpha(), 0);
}

}  // namespace
}  // namespace zumi
