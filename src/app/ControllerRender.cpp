// MenuController::render and icon: the strip's title, size, tool tip and action from the items.
#include <optional>
#include <utility>

#include "app/MenuController.h"
#include "strip/StripDescription.h"
#include "strip/StripLayout.h"
#include "strip/StripSize.h"

namespace zumi {

namespace {

// Draws the strip from tick_.items: it creates the status item when there is none, lays the items
// out within a limit based on the screen's width, and gives the button its title, tool tip,
// accessibility label and click action. The layout's segments and icon ranges stay in strip_,
// where projectClicked() passes the segments to decideClick() and paceAnimation() checks the icon
// ranges, so paceAnimation() has to run after the layout is stored.
constexpr const char* kStripName = "zumi.catalog.project-strip";
constexpr double kStripPreferredPosition = 60;

// The width of the screen that shows the strip: the button's window's screen, else the main one.
std::optional<double> stripScreenWidth(Button& button, StatusBar& statusBar) {
  if (const std::optional<StripWindow> window = button.window(); window && window->screenWidth) {
    return window->screenWidth;
  }
  return statusBar.mainScreenWidth();
}

}  // namespace

void MenuController::render() {
  // restoreMenuBar() drops the item, and the tick that follows gets a new one here. When the item
  // or its button cannot be had, nothing is drawn and a later render() tries again.
  if (!strip_.strip) strip_.strip = makeStatusItem(kStripName, kStripPreferredPosition);
  if (!strip_.strip) return;
  Button* button = strip_.strip->button();
  if (button == nullptr) return;
  strip_.strip->setVisible(true);
  const LabelMap& labels = shortLabels();
  const double limit = widthLimit(stripScreenWidth(*button, platform_.statusBar));
  StripLayout layout = layoutStrip(tick_.items, labels, platform_.textMeasure, limit,
                                   platform_.workspace.reduceMotion(), strip_.animationFrame);
  strip_.segments = std::move(layout.segments);
  strip_.iconRanges = std::move(layout.iconRanges);
  strip_.strip->setLength(stripLength(layout.width));
  button->setTitle(layout.title);
  const auto& [toolTip, accessibilityLabel] = descriptionOfItems(
      [](const std::vector<Item>& shown, const std::string& dragKey) {
        return std::pair(stripToolTip(shown, dragKey), stripAccessibilityLabel(shown));
      },
      tick_.items, platform_.statusBar.dragKeyName());
  button->setToolTip(toolTip);
  button->setAccessibilityLabel(accessibilityLabel);
  button->setAction([this] { projectClicked(); });
  paceAnimation();
}

}  // namespace zumi
