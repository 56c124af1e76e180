// Paints a title: its text runs and icons on one baseline, centred in a rectangle.
#include "backends/qt/QtTitlePainter.h"

#include <QFontMetricsF>
#include <QString>
#include <QTransform>
#include <variant>

#include "backends/qt/QtColors.h"
#include "backends/qt/QtIconPainter.h"
#include "backends/qt/QtTitleLayout.h"
#include "strip/StatusIcon.h"

namespace zumi {

namespace {

// Room for antialiasing and overhanging glyphs around a run's box.
constexpr double kSpare = 2;

}  // namespace

IconDrawing statusIcon(const IconRun& icon) {
  return drawIcon(icon.status, icon.reduceMotion, icon.frame);
}

QPointF titleOrigin(const QRectF& rect, double width, double ascent, double descent) {
  return {rect.center().x() - width / 2, rect.center().y() + (ascent - descent) / 2};
}

QRectF iconArea(const TitleLayout& layout, const QRectF& rect, std::size_t index) {
  const QPointF origin = titleOrigin(rect, layout.width, layout.ascent, layout.descent);
  const QRectF icon(origin.x() + layout.runs[index].x, origin.y() + kIconDrop - kIconSide,
                    kIconSide, kIconSide);
  return icon.adjusted(-kSpare, -kSpare, kSpare, kSpare);
}

PreparedTitle prepareTitle(const Title& title) {
  PreparedTitle prepared{layoutTitle(title), {}};
  prepared.texts.reserve(title.runs.size());
  for (const TitleRun& run : title.runs) {
    QStaticText& text = prepared.texts.emplace_back();
    if (const auto* textRun = std::get_if<TextRun>(&run)) {
      text.setText(runText(*textRun));
      text.setTextFormat(Qt::PlainText);
      text.prepare(QTransform(), runFont(*textRun));
    }
  }
  return prepared;
}

void paintTitle(QPainter& painter, const Title& title, const PreparedTitle& prepared,
                const QRectF& rect, const QRectF& dirty, const QPalette& palette,
                const IconSource& icons, IconSprites* sprites) {
  const TitleLayout& layout = prepared.layout;
  const QPointF origin = titleOrigin(rect, layout.width, layout.ascent, layout.descent);
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (std::size_t i = 0; i < title.runs.size(); ++i) {
    const double x = origin.x() + layout.runs[i].x;
    // Glyphs may reach a little past their advance; a run further away is left as it is.
    if (x + layout.runs[i].width + kSpare < dirty.left() || x - kSpare > dirty.right()) continue;
    if (const auto* text = std::get_if<TextRun>(&title.runs[i])) {
      const QFont font = runFont(*text);
      painter.setFont(font);
      painter.setPen(roleColor(text->color.value_or(ColorRole::label), palette));
      // A static text is placed by its top left corner, the font's ascent above the baseline.
      const double top = origin.y() - QFontMetricsF(font).ascent();
      painter.drawStaticText(QPointF(x, top), prepared.texts[i]);
    } else {
      const IconDrawing drawing = icons(std::get<IconRun>(title.runs[i]));
      const QPointF bottomLeft(x, origin.y() + kIconDrop);
      if (sprites != nullptr) {
        sprites->paint(painter, drawing, bottomLeft, palette);
      } else {
        paintIcon(painter, drawing, bottomLeft, palette);
      }
    }
  }
  painter.restore();
}

}  // namespace zumi
