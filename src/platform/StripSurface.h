// What shows the painted strip on screen and gives back what the user does with it.
//
// The controller speaks of a status item and its button (StatusBar.h); that vocabulary is built
// once, in strip/SurfaceStatusBar, on top of this port. A surface only presents pixels and
// forwards presses: the program decides what the strip shows (the title, each icon's drawing,
// what changed since the last picture), and hit testing stays with the controller, which gets
// the press's point in the strip's own coordinates. Painting a title into pixels is one piece of
// code shared by every surface (backends/qt/QtTitlePainter.h: paintTitle for a window,
// paintStripImage for a surface that is sent an image).
//
// Surfaces: the X11 dock window (also shown through XWayland), a desktop's own bar (the GNOME
// top bar through the project's shell extension), later a Wayland layer surface.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/IconDrawing.h"
#include "platform/Title.h"

namespace zumi {

// What the strip shows, resolved by the program: the surface paints it and decides nothing.
struct StripPicture {
  Title title;
  // One per run of the title: the icon's drawing for an icon run, empty for a text run.
  std::vector<IconDrawing> icons;
  // When only icons differ from the picture shown before, the runs that changed (none when
  // nothing did): the surface may paint just those again. Absent: paint everything.
  std::optional<std::vector<std::size_t>> changedIcons;
};

enum class StripButton { left, right };

// A click on the strip, reported when the button is let go (the platform's mouse-up).
struct StripPress {
  StripButton button = StripButton::left;
  bool super = false;  // Super was held, or the press ended a Super+drag
  Point point;         // in the strip's coordinates: (0, 0) is its top left corner
  friend bool operator==(const StripPress&, const StripPress&) = default;
};

// Where the strip is on screen.
struct StripFrame {
  Rect frame;  // screen coordinates
  bool visible = false;
  std::optional<std::string> screenName;
  std::optional<double> screenWidth;
  friend bool operator==(const StripFrame&, const StripFrame&) = default;
};

// One strip on screen.
class StripSurface {
 public:
  virtual ~StripSurface() = default;

  // Shows `picture`, painted at the surface's own scale (the screen's device pixel ratio, or the
  // scale of the bar that shows it).
  virtual void setPicture(const StripPicture& picture) = 0;
  // The strip's width in points.
  virtual void setLength(double length) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() = 0;
  // The preferred position: the strip's right edge `position` points left of the right edge of
  // the area it lives in (the work area of an X11 screen, below any panel reserving the top).
  // A surface that the desktop places itself (a slot in a bar) may ignore it.
  virtual void place(double position) = 0;
  virtual void setToolTip(const std::string& text) = 0;
  virtual void setAccessibleName(const std::string& text) = 0;

  // Where the strip is; absent while it is in no window.
  virtual std::optional<StripFrame> frame() = 0;
  // Where the title is painted, in the strip's coordinates.
  virtual Rect titleArea() = 0;
  // The pointer now, in screen coordinates.
  virtual Point pointerOnScreen() = 0;

  // Called on every click of the strip, on the event loop. The handler may remove the strip;
  // the surface stays alive until the handler returns.
  virtual void setPressHandler(std::function<void(const StripPress&)> pressed) = 0;
  // Called with the new position when a Super+drag has moved the strip along the top.
  virtual void setMovedHandler(std::function<void(double position)> moved) = 0;
};

// Makes strips: one kind of surface for the session.
class StripSurfaces {
 public:
  virtual ~StripSurfaces() = default;
  // A new strip, hidden until it is placed and shown.
  virtual std::unique_ptr<StripSurface> create() = 0;
  // The width of the main screen, in points; absent without one.
  virtual std::optional<double> mainScreenWidth() = 0;
  // The name of the key that is held to drag a strip, as the keyboard's users know it: "⌘"
  // where it is the Command key, "Super" on Linux.
  virtual std::string dragKeyName() = 0;
};

}  // namespace zumi
