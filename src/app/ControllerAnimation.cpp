// MenuController::animateIcons: one step of the spinners, swapped into the shown title.
#include "app/MenuController.h"
#include "strip/SpinnerAnimation.h"

namespace zumi {

void MenuController::animateIcons() {
  if (platform_.workspace.reduceMotion()) return;
  if (!strip_.strip) return;
  Button* button = strip_.strip->button();
  if (button == nullptr || !strip_.strip->isVisible()) return;
  if (!hasRunningIcon(strip_.iconRanges)) return;
  strip_.animationFrame = nextAnimationFrame(strip_.animationFrame);
  // Icons only: no text is measured or rebuilt, so segments and icon ranges stay valid.
  button->setTitle(withSpinnerFrame(button->title(), strip_.iconRanges, strip_.animationFrame,
                                    platform_.workspace.reduceMotion()));
}

}  // namespace zumi
