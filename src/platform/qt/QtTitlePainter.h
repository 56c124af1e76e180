// Paints a title: its text runs and icons on one baseline, centred in a rectangle.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <functional>

#include "platform/IconDrawing.h"
#include "platform/Title.h"

namespace zumi {

// The drawing of an icon run; the strip uses the program's status icons.
using IconSource = std::function<IconDrawing(const IconRun&)>;

// The program's own drawing of an icon run's status.
IconDrawing statusIcon(const IconRun& icon);

// Where the title's left edge and baseline go when it is centred in `rect`.
QPointF titleOrigin(const QRectF& rect, double width, double ascent, double descent);

// Paints `title` centred in `rect`: text in each run's font and colour (the label colour when
// the run has none), icons from `icons`, laid out exactly as QtTextMeasure measures.
void paintTitle(QPainter& painter, const Title& title, const QRectF& rect, const QPalette& palette,
                const IconSource& icons = statusIcon);

}  // namespace zumi
