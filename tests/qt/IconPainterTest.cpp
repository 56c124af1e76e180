// Playing icon drawings back: the drawing's y axis points up, the painter's down.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "backends/qt/QtIconPainter.h"

namespace zumi {
namespace {

// A 12 x 12 icon painted 4x enlarged into a 48 x 48 image, so that its geometry can be read
// pixel by pixel.
class PaintedIcon : public ::testing::Test {
 protected:
  void paint(const IconDrawing& icon) {
    image = QImage(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(4, 4);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    paintIcon(painter, icon, QPointF(0, 12), palette);
  }
  // The colour at icon coordinates (x, y), y up.
  QColor at(double x, double y) const {
    return image.pixelColor(static_cast<int>(x * 4), static_cast<int>((12 - y) * 4));
  }
  bool blank(double x, double y) const { return at(x, y) == QColor(Qt::white); }

  QImage image;
};

TEST_F(PaintedIcon, FillsAreFlippedSoThatYGrowsUpwards) {
  paint(IconDrawing{{FillRoundedRect{{0, 0, 4, 4}, 0, Color{ColorRole::label}}}});
  EXPECT_EQ(at(2, 2), QColor(Qt::black));  // lower left
  EXPECT_TRUE(blank(2, 10));               // upper left
  EXPECT_TRUE(blank(10, 2));
}

TEST_F(PaintedIcon, OvalsFillOrOutlineTheirRectangle) {
  paint(IconDrawing{{FillOval{{1.5, 1.5, 9, 9}, Color{ColorRole::systemGreen}}}});
  EXPECT_EQ(at(6, 6), QColor(52, 199, 89));
  EXPECT_TRUE(blank(1, 1));  // outside the circle, in the rectangle's corner

  paint(IconDrawing{{StrokeOval{{1.5, 1.5, 9, 9}, 1.6, Color{ColorRole::label}}}});
  EXPECT_TRUE(blank(6, 6));  // hollow
  EXPECT_EQ(at(6, 1.6), QColor(Qt::black));
}

TEST_F(PaintedIcon, PolylinesFollowTheirPointsWithTheirAlpha) {
  // The clock's hands: up from the centre, then down to the right.
  paint(IconDrawing{{StrokePolyline{
      {{6, 9}, {6, 6}, {8, 5}}, 1.3, LineCap::round, Color{ColorRole::label, 1.0}}}});
  EXPECT_EQ(at(6, 8), QColor(Qt::black));
  EXPECT_TRUE(blank(6, 3));

  paint(IconDrawing{
      {StrokePolyline{{{1, 6}, {11, 6}}, 2, LineCap::butt, Color{ColorRole::label, 0.25}}}});
  const QColor faint = at(6, 6);
  EXPECT_NEAR(faint.lightnessF(), 0.75, 0.05);
}

TEST_F(PaintedIcon, AGlyphStandsOnItsPointPlusTheDescent) {
  // Drawn at (2.5, -1), a question mark still shows within the icon's box.
  paint(IconDrawing{{DrawGlyph{"?", 12, {2.5, -1}, Color{ColorRole::label}}}});
  int inkedRows = 0;
  int lowest = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).lightness() < 100) {
        ++inkedRows;
        lowest = y;
        break;
      }
    }
  }
  EXPECT_GT(inkedRows, 16);
  // The dot ends above the box's bottom edge (row 47), near it: the baseline is lifted by the
  // font's descent above the point's y of -1.
  EXPECT_LT(lowest, 45);
  EXPECT_GT(lowest, 34);
}

}  // namespace
}  // namespace zumi
