// The minimisation suffix of the tooltip and the projects menu.
#include "model/Minimization.h"

namespace zumi {

std::string minimizationSuffix(const std::optional<bool>& minimized) {
  if (!minimized.has_value()) return " · Свёрнутость не определена";
  return *minimized ? " · Окно свёрнуто" : "";
}

}  // namespace zumi
