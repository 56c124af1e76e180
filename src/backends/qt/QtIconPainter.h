// Plays an icon's drawing operations back with a QPainter.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QPointF>

#include "platform/IconDrawing.h"

namespace zumi {

// Draws `icon` into the 12 x 12 point box whose lower left corner is `bottomLeft` (in the
// painter's y-down coordinates); the drawing's own y axis points up. Antialiased, as vectors, so
// it stays sharp at any device pixel ratio. A glyph is placed as text drawn at a point is: the
// point is the lower left of its line, so the baseline sits the font's descent above it.
void paintIcon(QPainter& painter, const IconDrawing& icon, QPointF bottomLeft,
               const QPalette& palette);

}  // namespace zumi
