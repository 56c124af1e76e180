// The focused window seen at the last tick, waiting to be seen again before it is bound.
#pragma once

#include <string>

#include "platform/Accessibility.h"

namespace zumi {

struct FocusCandidate {
  std::string id;
  AXElement window;
  double heartbeat = 0;
};

}  // namespace zumi
