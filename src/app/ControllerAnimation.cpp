// MenuController::animateIcons: one step of the spinners, swapped into the shown title.
#include "app/MenuController.h"
#include "strip/SpinnerAnimation.h"

namespace zumi {

void MenuController::animateIcons() {
  if (platform_.workspace.reduceMotion()) return;
  if (!strip) return;
  Button* button = strip->button();
  if (button == nullptr || !strip->isVisible()) return;
  if (!hasRunningIcon(iconRanges)) return;
  animationFrame = nextAnimationFrame(animationFrame);
  // Icons only: no text is measured or rebuilt, so segments and icon ranges stay valid.
  button->setTitle(withSpinnerFrame(button->title(), iconRanges, animationFrame,
                                    platform_.workspace.reduceMotion()));
}

}  // namespace zumi
