// UTF-16 length of UTF-8 text.
#include "text/Utf16.h"

#include <string>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Compares utf16Length with hand-counted code units. A code point up to U+FFFF counts 1 and one
// above it counts 2, so the ZWJ sequence of two emoji and a joiner gives 2 + 1 + 2 = 5.
struct LengthCase {
  const char* name;
  std::string text;
  std::size_t units;
};

TEST(Utf16Length, CountsCodeUnits) {
  const LengthCase cases[] = {
      {"empty", "", 0},
      {"ascii", "project", 7},
      {"Cyrillic: one unit each", "проект", 6},
      {"BMP symbol", "\u2026", 1},
      {"outside the BMP counts 2", "\U0001F600", 2},
      {"combining mark is its own unit", "e\u0301", 2},
      {"ZWJ sequence", "\U0001F468\u200D\U0001F469", 5},
      {"ill-formed byte counts 1",
       "a\xff"
       "b",
       3},
      {"truncated sequence counts 1", "a\xe2\x80", 2},
  };
  for (const LengthCase& c : cases) EXPECT_EQ(utf16Length(c.text), c.units) << c.name;
}

// Each emoji is a surrogate pair: 60 of them give 120 units, and one more adds 2, not 1.
TEST(Utf16Length, SixtyEmojiAreOneHundredTwentyUnits) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "\U0001F600";
  EXPECT_EQ(utf16Length(text), 120u);
  EXPECT_EQ(utf16Length(text + "\U0001F600"), 122u);
}

}  // namespace
}  // namespace zumi
