// Plays an icon's drawing operations back with a QPainter.
#include "backends/qt/QtIconPainter.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <type_traits>
#include <variant>

#include "backends/qt/QtColors.h"
#include "backends/qt/QtSystemFont.h"

namespace zumi {

namespace {

// Maps the drawing's y-up coordinates into the painter's.
struct Flip {
  QPointF bottomLeft;
  // With `bottomLeft` at (10, 20), the drawing's point (3, 4) lands at (13, 16): x is added, y is
  // subtracted.
  QPointF point(Point p) const { return {bottomLeft.x() + p.x, bottomLeft.y() - p.y}; }
  QRectF rect(const Rect& r) const {
    // A QRectF starts at its top edge, while the drawing's rectangle starts at its bottom, so the
    // height comes off as well. With `bottomLeft` at (10, 20), a rectangle at (1, 2) sized 4 x 5
    // becomes top 13, and its bottom lies at 18.
    return {bottomLeft.x() + r.x, bottomLeft.y() - r.y - r.height, r.width, r.height};
  }
};

// Cap and join are both set because QPen defaults to square caps and bevelled joins, which would
// lengthen the open ends and cut the corners.
QPen strokePen(const QColor& color, double width, Qt::PenCapStyle cap) {
  QPen pen(color);
  pen.setWidthF(width);
  pen.setCapStyle(cap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// The painter keeps its pen and brush from one operation to the next, so each shape sets what its
// draw call uses. Without the explicit NoPen or NoBrush, a filled shape would gain an outline, or
// a stroked one a fill, from its predecessor.
void play(QPainter& painter, const Flip& flip, const QPalette& palette, const DrawOp& op) {
  std::visit(
      [&](const auto& shape) {
        using Shape = std::decay_t<decltype(shape)>;
        const QColor color = resolveColor(shape.color, palette);
        if constexpr (std::is_same_v<Shape, StrokeOval>) {
          painter.setPen(strokePen(color, shape.lineWidth, Qt::FlatCap));
          painter.setBrush(Qt::NoBrush);
          painter.drawEllipse(flip.rect(shape.rect));
        } else if constexpr (std::is_same_v<Shape, FillOval>) {
          painter.setPen(Qt::NoPen);
          painter.setBrush(color);
          painter.drawEllipse(flip.rect(shape.rect));
        } else if constexpr (std::is_same_v<Shape, FillRoundedRect>) {
          painter.setPen(Qt::NoPen);
          painter.setBrush(color);
          painter.drawRoundedRect(flip.rect(shape.rect), shape.radius, shape.radius);
        } else if constexpr (std::is_same_v<Shape, StrokePolyline>) {
          const Qt::PenCapStyle cap = shape.cap == LineCap::round ? Qt::RoundCap : Qt::FlatCap;
          painter.setPen(strokePen(color, shape.lineWidth, cap));
          painter.setBrush(Qt::NoBrush);
          QPolygonF line;
          for (const Point& p : shape.points) line << flip.point(p);
          painter.drawPolyline(line);
        } else {
          // An operation type added to DrawOp without a branch above stops the build here instead
          // of being taken for a glyph.
          static_assert(std::is_same_v<Shape, DrawGlyph>);
          const QFont font = systemFont(shape.fontSize, FontWeight::bold);
          const QPointF origin = flip.point(shape.at);
          painter.setFont(font);
          painter.setPen(color);
          // drawText expects the baseline. With the origin at y 20 and a descent of 3, the text is
          // drawn at y 17.
          painter.drawText(QPointF(origin.x(), origin.y() - QFontMetricsF(font).descent()),
                           QString::fromStdString(shape.text));
        }
      },
      op);
}

}  // namespace

void paintIcon(QPainter& painter, const IconDrawing& icon, QPointF bottomLeft,
               const QPalette& palette) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const Flip flip{bottomLeft};
  // Operations run in list order, so later ones cover earlier ones.
  for (const DrawOp& op : icon.ops) play(painter, flip, palette, op);
  painter.restore();
}

}  // namespace zumi
