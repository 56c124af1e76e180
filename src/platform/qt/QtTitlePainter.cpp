// Paints a title: its text runs and icons on one baseline, centred in a rectangle.
#include "platform/qt/QtTitlePainter.h"

#include <QString>
#include <variant>

#include "platform/qt/QtColors.h"
#include "platform/qt/QtIconPainter.h"
#include "platform/qt/QtTitleLayout.h"
#include "strip/IconDrawing.h"

namespace zumi {

// Turns a title into drawing calls: the layout gives the overall size and each run's x offset, the
// origin places that layout in the rectangle, and the runs are drawn in order against one
// baseline. The painter's state is saved before and restored after.
IconDrawing statusIcon(const IconRun& icon) {
  return drawIcon(icon.status, icon.reduceMotion, icon.frame);
}

QPointF titleOrigin(const QRectF& rect, double width, double ascent, double descent) {
  // Centres the span from ascent to descent: with a centre y of 11, ascent 10 and descent 4, the
  // baseline is 14 and the span runs from 4 to 18.
  return {rect.center().x() - width / 2, rect.center().y() + (ascent - descent) / 2};
}

void paintTitle(QPainter& painter, const Title& title, const QRectF& rect, const QPalette& palette,
                const IconSource& icons) {
  const TitleLayout layout = layoutTitle(title);
  const QPointF origin = titleOrigin(rect, layout.width, layout.ascent, layout.descent);
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (std::size_t i = 0; i < title.runs.size(); ++i) {
    // The layout's runs are indexed in step with the title's, so it must hold an entry for each
    // run.
    const double x = origin.x() + layout.runs[i].x;
    if (const auto* text = std::get_if<TextRun>(&title.runs[i])) {
      painter.setFont(runFont(*text));
      painter.setPen(roleColor(text->color.value_or(ColorRole::label), palette));
      painter.drawText(QPointF(x, origin.y()), runText(*text));
    } else {
      const IconDrawing drawing = icons(std::get<IconRun>(title.runs[i]));
      paintIcon(painter, drawing, QPointF(x, origin.y() + kIconDrop), palette);
    }
  }
  painter.restore();
}

}  // namespace zumi
