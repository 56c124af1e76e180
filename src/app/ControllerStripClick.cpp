// The controller's click on the strip and the projects menu it pops up.
#include "app/MenuController.h"
#include "interaction/ClickDecision.h"

namespace zumi {

// Turns a click on the strip into an action. projectClicked() gathers the time, the current event
// and the pointer's geometry, has decideClick() judge them against the segments kept by the last
// layout, and then shows the projects menu, opens the creation form or switches to a project. A
// choice in the menu comes back through a callback that dispatches on the row's action.
void MenuController::projectClicked() {
  const double now = platform_.clock.nowMs();
  Button* button = strip_.strip ? strip_.strip->button() : nullptr;
  std::optional<ClickEvent> event;
  if (button != nullptr) event = button->currentEvent();

  std::optional<StripGeometry> geometry;
  // Geometry is taken only when there is an event and the button has a window; otherwise it stays
  // empty and decideClick() must decide without it.
  if (event && button->window()) {
    const Point screen = button->pointerOnScreen();
    geometry = StripGeometry{.screenPoint = screen,
                             .pointer = button->screenToButton(screen),
                             .bounds = button->bounds(),
                             .titleRect = button->titleRect(),
                             .titleWidth = platform_.textMeasure.width(button->title())};
  }

  ClickDecision decision = decideClick(now, event, geometry, strip_.segments);
  // Stored before the action runs, because openProject() adds an "ignored" key to this record when
  // it turns the click down; assigning it afterwards would wipe that key.
  switching_.lastClick = std::move(decision.lastClick);
  switch (decision.action.kind) {
    case ClickActionKind::none:
      break;
    case ClickActionKind::showMenu:
      showProjectsMenu(*button);
      break;
    case ClickActionKind::showCreation:
      showCreation();
      break;
    case ClickActionKind::openProject:
      openProject(decision.action.folder);
      break;
  }
  writeHeartbeat();
}

void MenuController::showProjectsMenu(Button& button) {
  const MenuModel menu = menuForProjects();
  platform_.ui.popUpMenu(menu, button, [this](const MenuRow& row) {
    switch (row.action) {
      case MenuAction::none:
        break;
      case MenuAction::showCreation:
        showCreation();
        break;
      case MenuAction::menuClicked:
        menuClicked(row);
        break;
      case MenuAction::enableWindowDetection:
        enableWindowDetection();
        break;
      case MenuAction::quitApp:
        quitApp();
        break;
      case MenuAction::selectCreationParent:
        selectCreationParent(row);
        break;
      case MenuAction::browseCreationParent:
        browseCreationParent();
        break;
      case MenuAction::nextWaiting:
        jumpToWaitingAgent();
        break;
      case MenuAction::toggleNotifications:
        setNotificationsEnabled(!notices_.notificationsEnabled);
        break;
    }
  });
}

}  // namespace zumi
