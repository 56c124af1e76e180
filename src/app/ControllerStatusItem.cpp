// MenuController::makeStatusItem: a new status item, its remembered position seeded once.
#include "app/MenuController.h"

namespace zumi {

std::unique_ptr<StatusItem> MenuController::makeStatusItem(const std::string& name,
                                                           double position) {
  const std::string key = "NSStatusItem Preferred Position " + name;
  // A value the user's moves left there, of whatever type, stays in force.
  if (!platform_.defaults.has(key)) platform_.defaults.setDouble(key, position);
  return platform_.statusBar.create(name);
}

}  // namespace zumi
