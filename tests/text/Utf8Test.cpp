// Well-formed UTF-8 from any bytes.
#include "text/Utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Passes valid and broken byte strings through wellFormedUtf8, expecting U+FFFD where bytes do not
// decode and all else unchanged, and requires icuReadable to accept each result.
TEST(WellFormedUtf8, ReplacesWhatDoesNotDecodeAndKeepsTheRest) {
  // E2 80 is a valid start of a sequence, so it gives one U+FFFD. ED cannot be followed by A0, so
  // ED A0 80 gives three.
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"empty", "", ""},
      {"ASCII path", "/usr/share/code/code", "/usr/share/code/code"},
      {"well-formed Cyrillic and emoji", "/home/пётр/\U0001F600", "/home/пётр/\U0001F600"},
      {"Latin-1 byte in a path", "/opt/caf\xE9/code", "/opt/caf\uFFFD/code"},
      {"two stray bytes",
       "a\xFF\xFE"
       "b",
       "a\uFFFD\uFFFDb"},
      {"truncated sequence at the end", "ab\xE2\x80", "ab\uFFFD"},
      {"encoded surrogate", "x\xED\xA0\x80y", "x\uFFFD\uFFFD\uFFFDy"},
      {"NUL byte kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    const std::string result = wellFormedUtf8(c.bytes);
    EXPECT_EQ(result, c.expected) << c.name;
    EXPECT_TRUE(icuReadable(result)) << c.name;
  }
}

}  // namespace
}  // namespace zumi
