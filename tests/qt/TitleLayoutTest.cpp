// The title's layout: measuring and painting place every run at the same offsets.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <optional>
#include <vector>

#include "backends/qt/QtTextMeasure.h"
#include "backends/qt/QtTitleLayout.h"
#include "backends/qt/QtTitlePainter.h"
#include "strip/SurfaceStatusBar.h"
#include "strip/TitleText.h"

namespace zumi {
namespace {

TextRun text(std::string value, double size = 12, FontWeight weight = FontWeight::regular) {
  return TextRun{std::move(value), size, weight, std::nullopt};
}

TEST(TextMeasure, WidthsAddUpRunByRun) {
  QtTextMeasure measure;
  const Title plus{{TextRun{"＋", 15, FontWeight::medium, ColorRole::label}}};
  const Title piece{{text("  "), IconRun{"running", false, 3}, text(" ↘↖ ALPHA")}};
  Title whole = plus;
  whole.runs.insert(whole.runs.end(), piece.runs.begin(), piece.runs.end());
  // The strip's segments end where the title measured so far ends, so parts must add up.
  EXPECT_NEAR(measure.width(whole), measure.width(plus) + measure.width(piece), 1e-9);
  EXPECT_GT(measure.width(plus), 0);
}

TEST(TextMeasure, AnIconIsTwelvePointsWhateverItShows) {
  QtTextMeasure measure;
  EXPECT_EQ(measure.width(Title{{IconRun{"running", false, 0}}}), 12);
  EXPECT_EQ(measure.width(Title{{IconRun{"", true, 5}, IconRun{"unknown", false, 0}}}), 24);
  EXPECT_EQ(measure.width(Title{}), 0);
}

TEST(TextMeasure, SizeAndWeightOfARunCount) {
  QtTextMeasure measure;
  const double regular = measure.width(Title{{text("WORKSPACE")}});
  EXPECT_GT(measure.width(Title{{text("WORKSPACE", 12, FontWeight::bold)}}), regular);
  EXPECT_GT(measure.width(Title{{text("WORKSPACE", 15)}}), regular);
  // Colour does not change the width.
  EXPECT_EQ(measure.width(
                Title{{TextRun{"WORKSPACE", 12, FontWeight::regular, ColorRole::secondaryLabel}}}),
            regular);
}

TEST(TextMeasure, AgreesWithTheLayoutAndFollowsTheApplicationFont) {
  QtTextMeasure measure;
  const Title title{{TextRun{"＋", 15, FontWeight::medium, ColorRole::label}, text("  "),
                     IconRun{"idle", false, 0}, text(" ORIO", 12, FontWeight::semibold)}};
  const double painted = layoutTitle(title).width;
  EXPECT_EQ(measure.width(title), painted);
  EXPECT_EQ(measure.width(title), painted) << "a remembered width is the same";

  const QFont original = QGuiApplication::font();
  QFont spaced = original;
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  QGuiApplication::setFont(spaced);
  const double respaced = layoutTitle(title).width;
  const double measured = measure.width(title);
  QGuiApplication::setFont(original);
  EXPECT_GT(respaced, painted);
  EXPECT_EQ(measured, respaced) << "widths of the old font are forgotten";
}

TEST(TitleLayout, PlacesRunsSideBySide) {
  const Title title{{text("AB"), IconRun{"idle", false, 0}, text("CD", 12, FontWeight::semibold)}};
  const TitleLayout layout = layoutTitle(title);
  ASSERT_EQ(layout.runs.size(), 3u);
  EXPECT_EQ(layout.runs[0].x, 0);
  EXPECT_EQ(layout.runs[1].x, layout.runs[0].width);
  EXPECT_EQ(layout.runs[1].width, 12);
  EXPECT_EQ(layout.runs[2].x, layout.runs[0].width + 12);
  EXPECT_EQ(layout.width, layout.runs[2].x + layout.runs[2].width);
  // The icon hangs 2 points below the baseline and reaches 10 above it.
  EXPECT_GE(layout.descent, 2);
  EXPECT_GE(layout.ascent, 10);
}

TEST(TitleOrigin, CentresTheTitleInItsRectangle) {
  const QPointF origin = titleOrigin(QRectF(6, 0, 100, 24), 60, 12, 4);
  EXPECT_DOUBLE_EQ(origin.x(), 26);
  EXPECT_DOUBLE_EQ(origin.y(), 16);
}

// Paints a title into an image on a light palette; every icon is a solid green square.
class PaintedTitle : public ::testing::Test {
 protected:
  static QPalette lightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
  }

  void paint(const Title& title) {
    image = QImage(300, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintTitle(painter, title, prepareTitle(title), rect, rect, lightPalette(), [](std::size_t) {
      return IconDrawing{{FillRoundedRect{{0, 0, 12, 12}, 0, Color{ColorRole::systemGreen}}}};
    });
  }

  bool isGreen(int x, int y) const {
    const QColor c = image.pixelColor(x, y);
    return c.green() > 150 && c.red() < 120 && c.blue() < 150;
  }
  bool isInk(int x, int y) const { return image.pixelColor(x, y).lightness() < 90; }

  // The first and last column holding a pixel that `test` accepts; absent when none does.
  template <typename Test>
  std::optional<std::pair<int, int>> columns(Test test) const {
    std::optional<std::pair<int, int>> span;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (!test(x, y)) continue;
        if (!span) span = std::pair{x, x};
        span->second = x;
        break;
      }
    }
    return span;
  }

  const QRectF rect{6, 0, 288, 24};
  QImage image;
};

TEST_F(PaintedTitle, IconsAndTextLandWhereTheMeasureSaysTheyDo) {
  const Title title{{text("MMMM"), IconRun{"running", false, 0}, text("WW")}};
  paint(title);
  const TitleLayout layout = layoutTitle(title);
  const QPointF origin = titleOrigin(rect, layout.width, layout.ascent, layout.descent);
  const double iconLeft = origin.x() + layout.runs[1].x;

  const auto green = columns([this](int x, int y) { return isGreen(x, y); });
  ASSERT_TRUE(green);
  EXPECT_NEAR(green->first, iconLeft, 1.0);
  EXPECT_NEAR(green->second + 1, iconLeft + 12, 1.0);

  // The text stays within its runs: "MMMM" left of the icon, "WW" right of it.
  const auto ink = columns([this](int x, int y) { return isInk(x, y); });
  ASSERT_TRUE(ink);
  EXPECT_GE(ink->first, origin.x() - 1);
  EXPECT_LE(ink->second, origin.x() + layout.width + 1);
  for (int x = static_cast<int>(iconLeft) + 1; x < static_cast<int>(iconLeft) + 11; ++x) {
    for (int y = 0; y < image.height(); ++y) EXPECT_FALSE(isInk(x, y)) << x << "," << y;
  }
  // The title is centred: as much room on the left as on the right.
  EXPECT_NEAR(origin.x() - rect.left(), rect.right() - (origin.x() + layout.width), 1e-9);
}

TEST_F(PaintedTitle, TheIconSitsTwoPointsBelowTheBaseline) {
  const Title title{{text("H"), IconRun{"idle", false, 0}}};
  paint(title);
  const TitleLayout layout = layoutTitle(title);
  const QPointF origin = titleOrigin(rect, layout.width, layout.ascent, layout.descent);
  const int x = static_cast<int>(origin.x() + layout.runs[1].x) + 6;
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    if (!isGreen(x, y)) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  ASSERT_GE(top, 0);
  EXPECT_NEAR(bottom + 1, origin.y() + 2, 1.0);
  EXPECT_NEAR(top, origin.y() - 10, 1.0);
}

TEST_F(PaintedTitle, TextStandsOnTheBaseline) {
  const Title title{{text("HH", 15)}};
  paint(title);
  const TitleLayout layout = layoutTitle(title);
  const QPointF origin = titleOrigin(rect, layout.width, layout.ascent, layout.descent);
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!isInk(x, y)) continue;
      if (top < 0) top = y;
      bottom = y;
      break;
    }
  }
  ASSERT_GE(top, 0);
  EXPECT_NEAR(bottom + 1, origin.y(), 1.0);
  EXPECT_LT(top, origin.y() - 8) << "a 15-point capital is taller than 8 points";
}

TEST_F(PaintedTitle, RunsWithoutAColourUseTheLabelColour) {
  paint(Title{{text("MMM")}});
  const auto ink = columns([this](int x, int y) { return isInk(x, y); });
  ASSERT_TRUE(ink);
  paint(Title{{TextRun{"MMM", 12, FontWeight::regular, ColorRole::systemGreen}}});
  EXPECT_FALSE(columns([this](int x, int y) { return isInk(x, y); }));
  EXPECT_TRUE(columns([this](int x, int y) { return isGreen(x, y); }));
}

// A spinner step repaints only the changed icons' areas, clipped to them as the window system
// clips a partial update; the picture must be the one a whole repaint gives, with icons stroked
// or painted from kept images.
TEST_F(PaintedTitle, RepaintingOnlyTheChangedIconsGivesTheWholePicture) {
  const Title before{{text("MMMM"), IconRun{"running", false, 0}, text("W"),
                      IconRun{"running", false, 0}, text("WW")}};
  Title after = before;
  after.runs[1] = IconRun{"running", false, 5};
  after.runs[3] = IconRun{"running", false, 5};
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept images" : "strokes");
    IconSprites sprites;
    IconSprites* const from = kept ? &sprites : nullptr;
    const auto whole = [&](const Title& title) {
      QImage picture(300, 24, QImage::Format_ARGB32);
      picture.fill(Qt::white);
      QPainter painter(&picture);
      const StripPicture drawn = stripPicture(StripPicture{}, title);
      paintTitle(painter, title, prepareTitle(title), rect, rect, lightPalette(),
                 pictureIcons(drawn), from);
      return picture;
    };

    QImage stepped = whole(before);
    const PreparedTitle prepared = prepareTitle(before);
    const std::optional<std::vector<std::size_t>> changed = changedIcons(before, after);
    ASSERT_TRUE(changed);
    {
      const StripPicture drawn = stripPicture(stripPicture(StripPicture{}, before), after);
      QPainter painter(&stepped);
      for (const std::size_t run : *changed) {
        const QRect area = iconArea(prepared.layout, rect, run).toAlignedRect();
        painter.setClipRect(area);
        painter.fillRect(area, Qt::white);
        paintTitle(painter, after, prepared, rect, area, lightPalette(), pictureIcons(drawn), from);
      }
    }
    EXPECT_NE(whole(before), whole(after));
    EXPECT_EQ(stepped, whole(after));
  }
}

// The image a bar of the desktop is sent: device pixels at its scale, a transparent ground, text
// in the bar's colour, and the icons the picture carries where the window would paint them.
TEST(StripImage, PaintsThePictureAtTheScaleInTheGivenColourOnNothing) {
  const Title title{
      {TextRun{"MMMM", 13, FontWeight::regular, std::nullopt}, IconRun{"running", false, 0}}};
  StripPicture picture = stripPicture(StripPicture{}, title);
  picture.icons[1] = IconDrawing{{FillRoundedRect{{0, 0, 12, 12}, 0, Color{ColorRole::label}}}};
  const QSizeF size(120, 24);
  const QColor white(255, 255, 255);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const QImage image = paintStripImage(picture, size, scale, white, QGuiApplication::font());
    ASSERT_EQ(image.size(), QSize(static_cast<int>(120 * scale), static_cast<int>(24 * scale)));
    EXPECT_EQ(image.devicePixelRatio(), scale);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // the margin stays clear
    // The icon's square, painted in the label colour, where the layout puts it.
    const TitleLayout layout = layoutTitle(title);
    const QPointF origin =
        titleOrigin(stripTitleArea(size), layout.width, layout.ascent, layout.descent);
    const QPointF centre(origin.x() + layout.runs[1].x + 6, origin.y() + kIconDrop - 6);
    const QColor icon = image.pixelColor((centre * scale).toPoint());
    EXPECT_EQ(icon.alpha(), 255);
    EXPECT_GT(icon.lightness(), 240);
    // Some of the text's pixels are (nearly) opaque white too, left of the icon.
    int ink = 0;
    for (int x = 0; x < static_cast<int>((origin.x() + layout.runs[1].x) * scale); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() > 200 && c.lightness() > 200) ++ink;
      }
    }
    EXPECT_GT(ink, 0);
  }
}

}  // namespace
}  // namespace zumi
