// Paints a title: its text runs and icons on one baseline, centred in a rectangle.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QStaticText>
#include <functional>
#include <vector>

#include "backends/qt/QtIconSprites.h"
#include "backends/qt/QtTitleLayout.h"
#include "platform/IconDrawing.h"
#include "platform/Title.h"

namespace zumi {

// The drawing of an icon run; the strip uses the program's status icons.
using IconSource = std::function<IconDrawing(const IconRun&)>;

// The program's own drawing of an icon run's status.
IconDrawing statusIcon(const IconRun& icon);

// Where the title's left edge and baseline go when it is centred in `rect`.
QPointF titleOrigin(const QRectF& rect, double width, double ascent, double descent);

// A title ready to be painted again and again: its layout, and its texts shaped once.
struct PreparedTitle {
  TitleLayout layout;
  std::vector<QStaticText> texts;  // one per run; empty for an icon
};

PreparedTitle prepareTitle(const Title& title);

// The area that run `index`, an icon, covers when the title laid out as `layout` is centred in
// `rect`, with two points to spare on every side for antialiasing.
QRectF iconArea(const TitleLayout& layout, const QRectF& rect, std::size_t index);

// Paints the runs of `title` that reach into `dirty`, centred in `rect`: text in each run's font
// and colour (the label colour when the run has none), icons from `icons`, laid out exactly as
// QtTextMeasure measures. The `prepared` title is laid out and shaped already, so repainting a
// changed icon neither lays out nor shapes the text again. With `sprites`, icons are painted from
// the images kept there.
void paintTitle(QPainter& painter, const Title& title, const PreparedTitle& prepared,
                const QRectF& rect, const QRectF& dirty, const QPalette& palette,
                const IconSource& icons = statusIcon, IconSprites* sprites = nullptr);

}  // namespace zumi
