// What a click on the strip leads to: its diagnostics record and the action to take.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Geometry.h"
#include "platform/StatusBar.h"
#include "strip/Segment.h"
#include "strip/StripGeometry.h"

namespace zumi {

enum class ClickActionKind { none, showMenu, showCreation, openProject };

struct ClickAction {
  ClickActionKind kind = ClickActionKind::none;
  std::string folder;  // the project to switch to, for openProject
  friend bool operator==(const ClickAction&, const ClickAction&) = default;
};

struct ClickDecision {
  nlohmann::json lastClick;  // the complete "lastClick" dictionary of this click
  ClickAction action;
};

// Decides a strip click. `event` is absent when the application has no current event;
// `geometry` is absent when the button is in no window. The "result" key of `lastClick` names the
// outcome; the other keys show how far the handling got.
ClickDecision decideClick(double timeMs, const std::optional<ClickEvent>& event,
                          const std::optional<StripGeometry>& geometry,
                          const std::vector<Segment>& segments);

// The first segment with start <= x < end; a NaN never hits.
std::optional<std::size_t> hitSegment(const std::vector<Segment>& segments, double x);

// Whether `point` lies in `rect`, its minimum edges included and its maximum edges excluded; an
// empty rectangle contains nothing.
bool rectContainsPoint(const Rect& rect, const Point& point);

// The pointer's offset from the left edge of a title of `titleWidth` drawn centred in `title`.
double textOffset(double pointerX, const Rect& title, double titleWidth);

}  // namespace zumi
