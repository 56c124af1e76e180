// Tests of choosing the window layer at start-up.
#include <gtest/gtest.h>

#include "windows/WindowLayerChoice.h"

namespace zumi {
namespace {

// The desktop's candidates today: the compositor's toplevel protocol when WAYLAND_DISPLAY names a
// compositor that offers the manager, EWMH otherwise.
TEST(WindowLayerChoice, WaylandOnlyWithACompositorThatOffersTheManager) {
  struct Case {
    const char* waylandDisplay;
    bool offered;
    const char* layer;
    bool asked;
  } cases[] = {
      {nullptr, true, "ewmh", false},
      {"", true, "ewmh", false},
      {"wayland-1", false, "ewmh", true},
      {"wayland-1", true, "wlr", true},
      {"/run/user/1000/wayland-0", true, "wlr", true},
  };
  for (const Case& c : cases) {
    bool asked = false;
    const std::vector<LayerCandidate> candidates = {
        {"wlr", nullptr,
         [&] {
           if (!namesCompositor(c.waylandDisplay)) return false;
           asked = true;
           return c.offered;
         }},
        {"ewmh", nullptr, {}},
    };
    const std::string name = c.waylandDisplay == nullptr ? "(unset)" : c.waylandDisplay;
    EXPECT_EQ(candidates.at(chooseWindowLayer(candidates)).name, c.layer) << name;
    EXPECT_EQ(asked, c.asked) << name;
  }
}

TEST(WindowLayerChoice, TheFirstThatServesAndNoLaterOneIsAsked) {
  std::vector<std::string> asked;
  const auto candidate = [&](std::string name, bool serves) {
    return LayerCandidate{name, nullptr, [&asked, name, serves] {
                            asked.push_back(name);
                            return serves;
                          }};
  };
  EXPECT_EQ(chooseWindowLayer({candidate("kwin", false), candidate("gnome", true),
                               candidate("wlr", true), candidate("ewmh", true)}),
            1u);
  EXPECT_EQ(asked, (std::vector<std::string>{"kwin", "gnome"}));

  asked.clear();
  // None serves: the last is the last resort, and is not asked.
  EXPECT_EQ(chooseWindowLayer({candidate("kwin", false), candidate("ewmh", false)}), 1u);
  EXPECT_EQ(asked, std::vector<std::string>{"kwin"});
}

}  // namespace
}  // namespace zumi
