// Paints a title: its text runs and icons on one baseline, centred in a rectangle.
#include "backends/qt/QtTitlePainter.h"

#include <QFontMetricsF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <variant>

#include "backends/qt/QtColors.h"
#include "backends/qt/QtIconPainter.h"
#include "backends/qt/QtTitleLayout.h"

namespace zumi {

namespace {

// Room for antialiasing and overhanging glyphs around a run's box.
constexpr double kSpare = 2;

// The title is drawn inside the item's 6-point margins (the item is 12 points wider).
constexpr double kTitleMargin = 6;

// A palette whose label colour is `text`, on a ground that contrasts with it, so that the system
// colours take their light or dark hue as they would next to such text.
QPalette paletteFor(const QColor& text) {
  QPalette palette;
  const bool lightText = text.lightnessF() >= 0.5;
  palette.setColor(QPalette::Window, lightText ? QColor(0, 0, 0) : QColor(255, 255, 255));
  palette.setColor(QPalette::WindowText, text);
  QColor dimmed = text;
  dimmed.setAlphaF(text.alphaF() * 0.55f);
  palette.setColor(QPalette::PlaceholderText, dimmed);
  return palette;
}

}  // namespace

IconSource pictureIcons(const StripPicture& picture) {
  return [&picture](std::size_t run) {
    return run < picture.icons.size() ? picture.icons[run] : IconDrawing{};
  };
}

QRectF stripTitleArea(QSizeF size) {
  return QRectF(kTitleMargin, 0, std::max(0.0, size.width() - 2 * kTitleMargin), size.height());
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

PreparedTitle prepareTitle(const Title& title, const QFont& font) {
  PreparedTitle prepared{layoutTitle(title, font), {}, font};
  prepared.texts.reserve(title.runs.size());
  for (const TitleRun& run : title.runs) {
    QStaticText& text = prepared.texts.emplace_back();
    if (const auto* textRun = std::get_if<TextRun>(&run)) {
      text.setText(runText(*textRun, font));
      text.setTextFormat(Qt::PlainText);
      text.prepare(QTransform(), runFont(*textRun, font));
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
      const QFont font = runFont(*text, prepared.font);
      painter.setFont(font);
      painter.setPen(roleColor(text->color.value_or(ColorRole::label), palette));
      // A static text is placed by its top left corner, the font's ascent above the baseline.
      const double top = origin.y() - QFontMetricsF(font).ascent();
      painter.drawStaticText(QPointF(x, top), prepared.texts[i]);
    } else {
      const IconDrawing drawing = icons(i);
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

QImage paintStripImage(const StripPicture& picture, QSizeF size, double scale,
                       const QColor& textColor, const QFont& font) {
  const double ratio = scale > 0 ? scale : 1;
  QImage image(std::max(1, static_cast<int>(std::ceil(size.width() * ratio))),
               std::max(1, static_cast<int>(std::ceil(size.height() * ratio))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const QRectF area = stripTitleArea(size);
  paintTitle(painter, picture.title, prepareTitle(picture.title, font), area,
             QRectF(QPointF(0, 0), size), paletteFor(textColor), pictureIcons(picture));
  painter.end();
  return image;
}

}  // namespace zumi
