// The drawing operations of each status icon.
#include "strip/StatusIcon.h"

#include <cmath>
#include <numbers>

namespace zumi {

namespace {

// Spans 1.5 to 10.5 on both axes, centred on (6, 6). The margin leaves room for the outer half of
// the stroke: 0.8 at width 1.6.
constexpr Rect kCircle{1.5, 1.5, 9, 9};
constexpr Rect kDot{4, 4, 4, 4};
constexpr int kSpokes = 8;

// Spoke (frame + 7) % 8 is the brightest. At frame 2, spoke 1 gets (1 - 2) % 8 = -1, then 7, and
// spoke 2 gets 0; the next frame moves the brightest to spoke 2. The second remainder is needed
// because the first can be negative.
IconDrawing spinner(bool reduceMotion, long frame) {
  IconDrawing drawing;
  for (int i = 0; i < kSpokes; ++i) {
    // Brightness step: 0 is the dimmest spoke, 7 the brightest. The frame is normalised so that
    // any counter value gives a step in 0 to 7.
    const long m = reduceMotion ? i : ((i - frame) % kSpokes + kSpokes) % kSpokes;
    // Maps step 0 to 0.25 and step 7 to 1, so even the dimmest spoke stays visible.
    const double alpha = static_cast<double>(m) / 7 * 0.75 + 0.25;
    // An eighth of a turn per spoke, in radians; it matches kSpokes = 8 and must change with it.
    const double a = static_cast<double>(i) * std::numbers::pi * 0.25;
    drawing.ops.push_back(StrokePolyline{{Point{6 + 3 * std::cos(a), 6 + 3 * std::sin(a)},
                                          Point{6 + 5 * std::cos(a), 6 + 5 * std::sin(a)}},
                                         1.6,
                                         LineCap::round,
                                         Color{ColorRole::systemGreen, alpha}});
  }
  return drawing;
}

}  // namespace

// Words are compared exactly, case included. `reduceMotion` and `frame` matter to "running" alone.
IconDrawing drawIcon(std::string_view status, bool reduceMotion, long frame) {
  if (status == "running") return spinner(reduceMotion, frame);
  if (status == "waiting") {
    const Color orange{ColorRole::systemOrange};
    // A ring with two hands that meet at its centre, (6, 6).
    return {{StrokeOval{kCircle, 1.3, orange},
             StrokePolyline{{{6, 9}, {6, 6}, {8, 5}}, 1.3, LineCap::round, orange}}};
  }
  if (status == "unknown") {
    return {{DrawGlyph{"?", 12, {2.5, -1}, Color{ColorRole::systemOrange}}}};
  }
  if (status == "stopped") {
    const Color label{ColorRole::label};
    return {{FillRoundedRect{{3, 2, 2, 8}, 0.5, label}, FillRoundedRect{{7, 2, 2, 8}, 0.5, label}}};
  }
  if (status == "completed") return {{FillOval{kCircle, Color{ColorRole::systemGreen}}}};
  if (status == "none" || status == "inactive") {
    return {{StrokeOval{kCircle, 1.6, Color{ColorRole::calibratedWhite, 1.0}}}};
  }
  if (status == "idle") return {{FillOval{kDot, Color{ColorRole::secondaryLabel}}}};
  // Reached by the empty status and by unlisted words; it differs from "idle" in colour only.
  return {{FillOval{kDot, Color{ColorRole::label}}}};
}

}  // namespace zumi
