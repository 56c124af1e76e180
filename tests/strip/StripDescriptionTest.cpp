// Tests of the strip's tool tip and accessibility label.
#include "strip/StripDescription.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Fixes the exact wording built from the items for the tool tip and for the accessibility label.
// Both open with the new-project entry and then go through the items in order; only the tool tip
// adds paths and this closing hint, which names the drag key passed in.
const std::string kHint =
    "\n\nКлик по названию — перейти; правый клик — все проекты; ⌘ + перетаскивание — вся полоска";

// The heading keeps its blank line and the hint brings its own, so four newlines meet when no item
// stands between them. The label likewise keeps its trailing separator.
TEST(StripDescription, NoItems) {
  EXPECT_EQ(stripToolTip({}, "⌘"), "＋ — Новый проект\n\n" + kHint);
  EXPECT_EQ(stripAccessibilityLabel({}), "Новый проект; ");
}

// The usage hint names the key the platform drags the strip with.
TEST(StripDescription, TheHintNamesTheDragKey) {
  const std::vector<Item> items{{"/w/alpha", "Alpha", "/w/alpha", "running", false, std::nullopt}};
  for (const auto& [key, hint] : std::vector<std::pair<std::string, std::string>>{
           {"⌘",
            "Клик по названию — перейти; правый клик — все проекты; ⌘ + перетаскивание — "
            "вся полоска"},
           {"Super",
            "Клик по названию — перейти; правый клик — все проекты; Super + "
            "перетаскивание — вся полоска"},
       }) {
    const std::string toolTip = stripToolTip(items, key);
    // Cuts after the last blank line; the 2 skips both newlines.
    EXPECT_EQ(toolTip.substr(toolTip.rfind("\n\n") + 2), hint) << key;
  }
}

TEST(StripDescription, ListsEveryItemWithStatusAndMinimisation) {
  // Beta shows that the folder is printed rather than the workspace file. A minimised flag of true
  // or nullopt adds its own words, while false adds none: the dot in Gamma's line belongs to the
  // idle wording.
  const std::vector<Item> items{
      {"/w/alpha", "Alpha", "/w/alpha", "running", true, true},
      {"/w/beta", "Beta", "/w/beta.code-workspace", "", false, std::nullopt},
      {"/w/gamma", "Gamma", "/w/gamma", "idle", false, false},
  };
  EXPECT_EQ(stripToolTip(items, "⌘"),
            "＋ — Новый проект\n\n"
            "Alpha — Агент работает · Окно свёрнуто\n/w/alpha\n\n"
            "Beta — Агент не установлен · Свёрнутость не определена\n/w/beta\n\n"
            "Gamma — Задача открыта · агент не работает, завершение не подтверждено\n/w/gamma" +
                kHint);
  EXPECT_EQ(stripAccessibilityLabel(items),
            "Новый проект; Alpha, Агент работает · Окно свёрнуто; "
            "Beta, Агент не установлен · Свёрнутость не определена; "
            "Gamma, Задача открыта · агент не работает, завершение не подтверждено");
}

}  // namespace
}  // namespace zumi
