// Paints a title: its text runs and icons on one baseline, centred in a rectangle.
#pragma once

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <cstddef>
#include <functional>
#include <vector>

#include "backends/qt/QtIconSprites.h"
#include "backends/qt/QtTitleLayout.h"
#include "platform/IconDrawing.h"
#include "platform/StripSurface.h"
#include "platform/Title.h"

namespace zumi {

// The drawing of the icon run at an index of the title; the program resolves them (a
// StripPicture carries one per run).
using IconSource = std::function<IconDrawing(std::size_t run)>;

// The icon source of a picture: its own drawings.
IconSource pictureIcons(const StripPicture& picture);

// Where the title goes in a strip `size` large: within 6-point margins left and right (a status
// item is 12 points wider than its title), the whole height.
QRectF stripTitleArea(QSizeF size);

// Where the title's left edge and baseline go when it is centred in `rect`.
QPointF titleOrigin(const QRectF& rect, double width, double ascent, double descent);

// A title ready to be painted again and again: its layout, and its texts shaped once.
struct PreparedTitle {
  TitleLayout layout;
  std::vector<QStaticText> texts;  // one per run; empty for an icon
  QFont font;                      // the family the text runs are drawn in
};

// Laid out with every text run in `font`'s family (the application font unless told otherwise).
PreparedTitle prepareTitle(const Title& title, const QFont& font = QGuiApplication::font());

// The area that run `index`, an icon, covers when the title laid out as `layout` is centred in
// `rect`, with two points to spare on every side for antialiasing.
QRectF iconArea(const TitleLayout& layout, const QRectF& rect, std::size_t index);

// Paints the runs of `title` that reach into `dirty`, centred in `rect`: text in each run's font
// and colour (the label colour when the run has none), icons from `icons`, laid out as `prepared`
// says (in the application font: exactly as QtTextMeasure measures). The `prepared` title is laid
// out and shaped already, so repainting a changed icon neither lays out nor shapes the text again.
// With `sprites`, icons are painted from the images kept there.
void paintTitle(QPainter& painter, const Title& title, const PreparedTitle& prepared,
                const QRectF& rect, const QRectF& dirty, const QPalette& palette,
                const IconSource& icons, IconSprites* sprites = nullptr);

// The strip as an image, for a surface that is sent pixels (a bar of the desktop's own): the
// picture painted as the strip window paints it, into a strip `size` points large at `scale`
// device pixels a point, on a transparent ground, its text runs in `font`'s family at their own
// sizes and weights, and the label colour (and everything derived from it) `textColor`.
// The controller measures the strip in the application font: a surface that paints in another
// font makes that the application font, so that hit testing and the picture agree.
QImage paintStripImage(const StripPicture& picture, QSizeF size, double scale,
                       const QColor& textColor, const QFont& font);

}  // namespace zumi
