// Tests of the title's plain text and UTF-16 length.
#include "strip/TitleText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zumi {
namespace {

TextRun text(const std::string& value) {
  return TextRun{value, 12, FontWeight::regular, ColorRole::label};
}
TextRun spaces() {
  return TextRun{"  ", 12, FontWeight::regular, std::nullopt};
}

TEST(TitleText, IconsBecomeObjectReplacementCharacters) {
  const Title title{{TextRun{"＋", 15, FontWeight::medium, ColorRole::label}, spaces(),
                     IconRun{"running"}, text(" ↘↖ API"), spaces(), IconRun{""}, text(" 😀")}};
  EXPECT_EQ(plainText(title), "＋  \uFFFC ↘↖ API  \uFFFC 😀");
  // "＋" 1, two spaces 2, icon 1, " ↘↖ API" 7, two spaces 2, icon 1, " 😀" 3.
  EXPECT_EQ(utf16Length(title), 17u);
}

TEST(TitleText, EmptyTitle) {
  EXPECT_EQ(plainText(Title{}), "");
  EXPECT_EQ(utf16Length(Title{}), 0u);
}

}  // namespace
}  // namespace zumi
