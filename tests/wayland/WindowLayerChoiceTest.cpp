// Tests of choosing the window layer at start-up.
#include <gtest/gtest.h>

#include "backends/wayland/WindowLayerChoice.h"

namespace zumi {
namespace {

// Runs chooseWindowLayer over a table and checks both its answer and whether it called the probe:
// a null or empty display name gives x11 unasked, otherwise the probe decides.
TEST(WindowLayerChoice, WaylandOnlyWithACompositorThatOffersTheManager) {
  struct Case {
    const char* waylandDisplay;
    bool offered;
    WindowLayer layer;
    bool asked;
  } cases[] = {
      {nullptr, true, WindowLayer::x11, false},
      {"", true, WindowLayer::x11, false},
      {"wayland-1", false, WindowLayer::x11, true},
      {"wayland-1", true, WindowLayer::wayland, true},
      {"/run/user/1000/wayland-0", true, WindowLayer::wayland, true},
  };
  for (const Case& c : cases) {
    bool asked = false;
    const WindowLayer layer = chooseWindowLayer(c.waylandDisplay, [&] {
      asked = true;
      return c.offered;
    });
    // A std::string must not be built from null, so the unset case gets a printable name.
    const std::string name = c.waylandDisplay == nullptr ? "(unset)" : c.waylandDisplay;
    EXPECT_EQ(layer, c.layer) << name;
    EXPECT_EQ(asked, c.asked) << name;
  }
}

}  // namespace
}  // namespace zumi
