// What the tick works out from the registry and the control file: clients, label length, items.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Item.h"

namespace zumi {

// Written only by the tick (ControllerTick.cpp); the other operations read it.
struct TickState {
  bool standalone = false;
  std::int64_t connectedWindows = 0;
  std::int64_t labelLength = 4;
  std::vector<Item> items;
};

}  // namespace zumi
