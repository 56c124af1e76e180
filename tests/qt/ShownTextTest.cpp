// What a run shows when the installed fonts cannot draw one of its characters.
#include <gtest/gtest.h>

#include "backends/qt/QtShownText.h"
#include "backends/qt/QtSystemFont.h"

namespace zumi {
namespace {

TEST(ShownText, TheCreateEntryNeverShowsAMissingGlyph) {
  const QFont font = systemFont(15, FontWeight::medium);
  const QString shown = shownText("＋", font);
  ASSERT_EQ(shown.size(), 1);
  // The fullwidth plus where a font has it, the plain one where none does.
  EXPECT_TRUE(shown == QStringLiteral("＋") || shown == QStringLiteral("+")) << shown.toStdString();
  EXPECT_TRUE(canDraw(shown.at(0).unicode(), font));
}

TEST(ShownText, OtherTextIsShownAsItIs) {
  const QFont font = systemFont(12, FontWeight::regular);
  EXPECT_EQ(shownText("  ", font), "  ");
  EXPECT_EQ(shownText(" ↘↖ ALPHA", font), " ↘↖ ALPHA");
  EXPECT_EQ(shownText("  +4  ", font), "  +4  ");
  EXPECT_EQ(shownText("", font), "");
}

TEST(CanDraw, KnowsAGlyphFromTheMissingOne) {
  const QFont font = systemFont(12, FontWeight::regular);
  EXPECT_TRUE(canDraw(U'A', font));
  // A private-use character that no font on a desktop system is expected to carry.
  EXPECT_FALSE(canDraw(U'\U0010FFFD', font));
}

}  // namespace
}  // namespace zumi
