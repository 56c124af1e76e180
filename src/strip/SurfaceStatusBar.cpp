// The controller's status bar, status item and button over a strip surface.
#include "strip/SurfaceStatusBar.h"

#include <utility>
#include <variant>

#include "strip/StatusIcon.h"
#include "strip/TitleText.h"

namespace zumi {

// Connects the controller's status item to a strip surface in both directions. Titles go out
// through setTitle, which compares them with the last picture given and passes on only a picture
// that differs. Presses come back through a handler into pressed, which holds the press as the
// current event while the action runs. The handlers share a life flag with the item, because an
// action may destroy the item it was called from.
std::string positionKey(const std::string& autosaveName) {
  return "NSStatusItem Preferred Position " + autosaveName;
}

namespace {

// A text run yields an empty drawing, so that the drawings keep the same indexes as the runs.
IconDrawing drawingOf(const TitleRun& run) {
  const auto* icon = std::get_if<IconRun>(&run);
  return icon != nullptr ? drawIcon(icon->status, icon->reduceMotion, icon->frame) : IconDrawing{};
}

}  // namespace

StripPicture stripPicture(const StripPicture& shown, const Title& title) {
  StripPicture picture{title, {}, changedIcons(shown.title, title)};
  // The size check guards the indexing below, which needs one old drawing for each run. With runs
  // text, icon, text and a new icon frame, the changed list is {1} and only drawing 1 is replaced.
  if (picture.changedIcons && shown.icons.size() == title.runs.size()) {
    // A spinner step: only the changed icons are drawn again.
    picture.icons = shown.icons;
    for (const std::size_t run : *picture.changedIcons)
      picture.icons[run] = drawingOf(title.runs[run]);
    return picture;
  }
  picture.icons.reserve(title.runs.size());
  for (const TitleRun& run : title.runs) picture.icons.push_back(drawingOf(run));
  return picture;
}

SurfaceStatusItem::SurfaceStatusItem(std::unique_ptr<StripSurface> surface, Defaults& defaults,
                                     const std::string& autosaveName)
    : surface_(std::move(surface)) {
  const std::string key = positionKey(autosaveName);
  // The handler captures the defaults and a copy of the key, not the item, so it touches no
  // member.
  surface_->setMovedHandler(
      [&defaults, key](double position) { defaults.setDouble(key, position); });
  // The handler holds its own share of the flag, so it can still read it after the item is
  // destroyed and then leaves `this` alone.
  surface_->setPressHandler([this, alive = alive_](const StripPress& press) {
    if (*alive) pressed(press);
  });
  surface_->place(defaults.doubleValue(key).value_or(kDefaultStripPosition));
  surface_->setVisible(true);
}

SurfaceStatusItem::~SurfaceStatusItem() {
  *alive_ = false;
}

void SurfaceStatusItem::setTitle(const Title& title) {
  StripPicture picture = stripPicture(shown_, title);
  // An empty list means equal runs and ends here; an absent one means a new layout and must go on
  // to the surface.
  if (picture.changedIcons && picture.changedIcons->empty()) return;
  surface_->setPicture(picture);
  shown_ = std::move(picture);
}

std::optional<StripWindow> SurfaceStatusItem::window() {
  const std::optional<StripFrame> shown = surface_->frame();
  if (!shown) return std::nullopt;
  return StripWindow{shown->frame, shown->visible, shown->screenName, shown->screenWidth};
}

Rect SurfaceStatusItem::bounds() {
  const std::optional<StripFrame> shown = surface_->frame();
  if (!shown) return Rect{};
  return Rect{0, 0, shown->frame.width, shown->frame.height};
}

// Subtracts the frame's origin: with the frame at x 100, a screen x of 130 becomes 30. Without a
// frame the point comes back unchanged.
Point SurfaceStatusItem::screenToButton(Point screen) {
  const std::optional<StripFrame> shown = surface_->frame();
  if (!shown) return screen;
  return Point{screen.x - shown->frame.x, screen.y - shown->frame.y};
}

void SurfaceStatusItem::pressed(const StripPress& press) {
  if (!action_) return;
  const ClickEvent event{press.button == StripButton::left ? kLeftMouseUp : kRightMouseUp,
                         press.super, press.point};
  // The action may set a new action (a render inside a menu's loop) or remove this item; the
  // running one is kept alive, and the item is left alone once it is gone.
  const std::function<void()> action = action_;
  const std::shared_ptr<bool> alive = alive_;
  // A press handled inside another press's action puts the outer event back when it ends; after
  // the outermost one, no event is current.
  const std::optional<ClickEvent> outer = std::exchange(current_, event);
  action();
  if (*alive) current_ = outer;
}

std::unique_ptr<StatusItem> SurfaceStatusBar::create(const std::string& autosaveName) {
  return std::make_unique<SurfaceStatusItem>(surfaces_.create(), defaults_, autosaveName);
}

}  // namespace zumi
