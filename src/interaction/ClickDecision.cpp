// The strip click decision: hit testing the segments and recording every step in "lastClick".
#include "interaction/ClickDecision.h"

#include "protocol/GeometryText.h"

namespace zumi {

namespace {

using Json = nlohmann::json;

// A negative width means x is the right edge: x 10 with width -4 becomes x 6 with width 4. The
// origin has to move before the sign flips, since the shift uses the negative value.
Rect standardized(Rect rect) {
  if (rect.width < 0) {
    rect.x += rect.width;
    rect.width = -rect.width;
  }
  if (rect.height < 0) {
    rect.y += rect.height;
    rect.height = -rect.height;
  }
  return rect;
}

// An absent folder is written as "", so in this list it looks the same as an empty one.
Json segmentsJson(const std::vector<Segment>& segments) {
  Json list = Json::array();
  for (const Segment& segment : segments) {
    list.push_back(
        {{"folder", segment.folder.value_or("")}, {"start", segment.start}, {"end", segment.end}});
  }
  return list;
}

// Without an explicit action the kind stays none, so such a click is recorded but leads to
// nothing.
ClickDecision finish(Json click, const char* result, ClickAction action = {}) {
  click["result"] = result;
  return {std::move(click), std::move(action)};
}

}  // namespace

// Where one segment ends at 20 and the next starts there, x = 20 hits the second.
std::optional<std::size_t> hitSegment(const std::vector<Segment>& segments, double x) {
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].start <= x && x < segments[i].end) return i;
  }
  return std::nullopt;
}

bool rectContainsPoint(const Rect& rect, const Point& point) {
  return contains(standardized(rect), point);
}

// With a title at x 0, width 100 and a titleWidth of 60, the text starts at 50 - 30 = 20, so
// pointerX 35 gives 15. A text wider than its title starts left of it.
double textOffset(double pointerX, const Rect& title, double titleWidth) {
  const double midX = title.x + title.width / 2;
  return pointerX - (titleWidth * -0.5 + midX);
}

ClickDecision decideClick(double timeMs, const std::optional<ClickEvent>& event,
                          const std::optional<StripGeometry>& geometry,
                          const std::vector<Segment>& segments) {
  Json click = {{"time", timeMs}, {"source", "strip"}};
  if (!event) return finish(std::move(click), "no-event");
  click["eventType"] = event->type;
  // Tested before the button, so a right click with command held opens no menu either.
  if (event->command) return finish(std::move(click), "command-drag");
  if (event->type == kRightMouseUp) {
    return finish(std::move(click), "menu", {ClickActionKind::showMenu, ""});
  }
  // Comes after the right-click case, which needs no geometry and so shows the menu even without a
  // window.
  if (!geometry) return finish(std::move(click), "no-window");

  const Point pointer = geometry->pointer;
  click["eventPointX"] = event->locationInButton.x;
  click["eventPointY"] = event->locationInButton.y;
  click["screenPoint"] = stringFromPoint(geometry->screenPoint);
  click["coordinateSource"] = "screen-cursor";
  if (!rectContainsPoint(geometry->bounds, pointer)) {
    return finish(std::move(click), "cursor-outside-show-menu", {ClickActionKind::showMenu, ""});
  }

  // Without a title rectangle the text is taken as centred in the whole bounds.
  const Rect title = geometry->titleRect.value_or(geometry->bounds);
  const double x = textOffset(pointer.x, title, geometry->titleWidth);
  click["pointX"] = pointer.x;
  click["pointY"] = pointer.y;
  click["bounds"] = stringFromRect(geometry->bounds);
  click["titleRect"] = stringFromRect(title);
  click["titleWidth"] = geometry->titleWidth;
  click["textX"] = x;
  click["segments"] = segmentsJson(segments);

  const std::optional<std::size_t> hit = hitSegment(segments, x);
  if (!hit) return finish(std::move(click), "miss-show-menu", {ClickActionKind::showMenu, ""});
  const Segment& segment = segments[*hit];
  click["folder"] = segment.folder.value_or("");
  // An absent folder must be ruled out before the dereferences below.
  if (!segment.folder) {
    return finish(std::move(click), "overflow", {ClickActionKind::showMenu, ""});
  }
  if (segment.folder->empty()) {
    return finish(std::move(click), "project", {ClickActionKind::showCreation, ""});
  }
  return finish(std::move(click), "project", {ClickActionKind::openProject, *segment.folder});
}

}  // namespace zumi
