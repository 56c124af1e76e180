// Which window layer runs: the first of the desktop's candidates that can serve here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/WindowLayer.h"

namespace zumi {

// One way of reaching the desktop's windows, in the order they are preferred.
struct LayerCandidate {
  std::string name;
  WindowLayer* layer = nullptr;
  // Whether this layer can serve on the desktop at hand; asked only when no earlier candidate
  // serves. Unset: it always serves (the last resort).
  std::function<bool()> serves;
};

// The index of the first candidate that serves; the last candidate when none does (there must be
// one). Later candidates are not asked.
std::size_t chooseWindowLayer(const std::vector<LayerCandidate>& candidates);

// Whether WAYLAND_DISPLAY names a compositor: set and not empty.
bool namesCompositor(const char* waylandDisplay);

}  // namespace zumi
