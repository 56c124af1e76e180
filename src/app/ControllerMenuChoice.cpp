// The controller's projects menu: building it, and a project chosen in it.
#include "app/MenuController.h"
#include "interaction/ProjectsMenu.h"

namespace zumi {

MenuModel MenuController::menuForProjects() {
  return projectsMenu(tick_.connectedWindows, tick_.items, platform_.accessibility.isTrusted(),
                      {.jumpShortcut = platform_.requests.jumpShortcut(),
                       .notificationsEnabled = notices_.notificationsEnabled});
}

void MenuController::menuClicked(const MenuRow& row) {
  switching_.lastClick = menuChoiceClick(platform_.clock.nowMs(), row);
  if (row.representedObject) openProject(*row.representedObject);
  writeHeartbeat();
}

}  // namespace zumi
