// Icons painted from kept images look as the strokes do, wherever they land within a pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "backends/qt/QtIconPainter.h"
#include "backends/qt/QtIconSprites.h"
#include "strip/StatusIcon.h"

namespace zumi {
namespace {

QPalette palette(const QColor& window, const QColor& text) {
  QPalette result;
  result.setColor(QPalette::Window, window);
  result.setColor(QPalette::WindowText, text);
  return result;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
  // The maximum is kept instead of a sum or mean, so one wrong pixel is enough to show. The loops
  // follow a's size, so b must be at least as large; here both come from painted(), which makes 40
  // x 40 images. Alpha is not compared.
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue())});
    }
  }
  return largest;
}

// Runs paint on a fresh 40 x 40 image whose painter is already scaled, so the callback works in
// unscaled coordinates: at scale 1.5 the point (4.2, 16.4) lands on pixel position (6.3, 24.6).
template <typename Paint>
QImage painted(const QColor& background, double scale, Paint paint) {
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(background);
  QPainter painter(&image);
  painter.scale(scale, scale);
  paint(painter);
  return image;
}

TEST(IconSprites, KeptImagesPaintWhatTheStrokesPaint) {
  const struct {
    const char* name;
    QColor window;
    QColor text;
  } looks[] = {{"light", Qt::white, Qt::black}, {"dark", QColor(30, 30, 30), Qt::white}};
  const char* statuses[] = {"running", "waiting", "completed", "stopped", "none"};
  // One place on whole pixels and two with different fractions in x and y, since the same icon
  // covers its edge pixels differently at each offset.
  const QPointF places[] = {{10, 25}, {10.3, 25.6}, {13.75, 24.25}};
  for (const auto& look : looks) {
    const QPalette colours = palette(look.window, look.text);
    // One cache serves all statuses, frames and places of a look. If it handed out an image kept
    // for another drawing or another offset, the comparison with the fresh strokes would show it.
    IconSprites sprites;
    for (const char* status : statuses) {
      for (long frame = 0; frame < 8; ++frame) {
        const IconDrawing icon = drawIcon(status, false, frame);
        for (const QPointF place : places) {
          SCOPED_TRACE(::testing::Message() << look.name << " " << status << " frame " << frame
                                            << " at " << place.x() << "," << place.y());
          const QImage strokes = painted(
              look.window, 1, [&](QPainter& painter) { paintIcon(painter, icon, place, colours); });
          const auto fromSprites = [&](QPainter& painter) {
            sprites.paint(painter, icon, place, colours);
          };
          const QImage first = painted(look.window, 1, fromSprites);
          // An icon must leave some mark, even for "none"; otherwise two blank images would pass
          // the comparison that follows.
          EXPECT_NE(first, painted(look.window, 1, [](QPainter&) {}));
          // Two levels out of 255 leave room for rounding when a kept image is blended onto the
          // background instead of the strokes being drawn there directly.
          EXPECT_LE(largestDifference(first, strokes), 2);
          // The second time the icon comes from the kept image, and is the same.
          EXPECT_EQ(painted(look.window, 1, fromSprites), first);
        }
      }
    }
  }
}

// A painter that scales could not set an image on whole pixels: the icon is stroked as before.
TEST(IconSprites, AScalingPainterGetsTheStrokes) {
  const QPalette colours = palette(Qt::white, Qt::black);
  const IconDrawing icon = drawIcon("running", false, 3);
  IconSprites sprites;
  const QImage strokes = painted(Qt::white, 1.5, [&](QPainter& painter) {
    paintIcon(painter, icon, QPointF(4.2, 16.4), colours);
  });
  // No tolerance here, unlike above: under a scaling painter the result has to equal the strokes
  // pixel for pixel.
  EXPECT_EQ(painted(Qt::white, 1.5,
                    [&](QPainter& painter) {
                      sprites.paint(painter, icon, QPointF(4.2, 16.4), colours);
                    }),
            strokes);
}

}  // namespace
}  // namespace zumi
