// The drawn picture of the create button.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "backends/qt/QtFolderPlusIcon.h"

namespace zumi {
namespace {

TEST(FolderPlusIcon, IsDrawnOnATransparentGroundAtAnySize) {
  const QIcon icon = drawnFolderPlusIcon();
  for (const int side : {16, 20, 48}) {
    const QImage image = icon.pixmap(side, side).toImage();
    // QIcon may return a pixmap smaller than the one asked for, and the loops and corner checks
    // below index up to side - 1, so a wrong size ends the test here.
    ASSERT_EQ(image.size(), QSize(side, side)) << side;
    int opaque = 0;
    for (int y = 0; y < side; ++y) {
      // Only nearly opaque pixels count, so the faint edges left by antialiasing do not add to the
      // total.
      for (int x = 0; x < side; ++x) opaque += image.pixelColor(x, y).alpha() > 200 ? 1 : 0;
    }
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << side;
    EXPECT_EQ(image.pixelColor(side - 1, 0).alpha(), 0) << side;
    // The plus crosses the folder's middle.
    EXPECT_GT(image.pixelColor(side / 2, side * 55 / 100).alpha(), 100) << side;
    // At side 16 the limit is 128 of the 256 pixels.
    EXPECT_LT(opaque, side * side / 2) << side;  // an outline, not a filled square
  }
}

TEST(FolderPlusIcon, IsSharpOnDenseScreens) {
  // The 20 x 20 size is in logical units; a ratio of 2.0 doubles it to 40 x 40 real pixels.
  const QPixmap pixmap = drawnFolderPlusIcon().pixmap(QSize(20, 20), 2.0);
  EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(20, 20));
  EXPECT_EQ(pixmap.size(), QSize(40, 40));
}

TEST(CreateProjectIcon, IsNeverEmpty) {
  EXPECT_FALSE(createProjectIcon().isNull());
}

}  // namespace
}  // namespace zumi
