// Window titles from property bytes: always well-formed UTF-8.
#include "backends/x11/WindowTitle.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// `bytes` is a std::string so that it can hold a NUL: "first\0second"s keeps its full length,
// which a plain literal would lose.
struct TitleCase {
  const char* name;
  std::string bytes;
  TitleEncoding encoding;
  std::string expected;
};

class TitleText : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleText, Decodes) {
  EXPECT_EQ(titleText(GetParam().bytes, GetParam().encoding), GetParam().expected);
}

using namespace std::string_literals;

// Each byte that cannot be part of a valid sequence gives one U+FFFD: ED A0 80 gives three, since
// A0 may not follow ED, and C0 AF gives two, since C0 starts no valid sequence. InvalidBytes is
// split into two literals because "\xFEc" would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleText,
    ::testing::Values(
        TitleCase{"Empty", "", TitleEncoding::utf8, ""},
        TitleCase{"WellFormed", "main.ts — проект", TitleEncoding::utf8, "main.ts — проект"},
        TitleCase{"LoneContinuationByte", "a\x80z", TitleEncoding::utf8, "a\uFFFDz"},
        TitleCase{"InvalidBytes",
                  "ab\xFF\xFE"
                  "c",
                  TitleEncoding::utf8, "ab\uFFFD\uFFFDc"},
        TitleCase{"TruncatedAtTheEnd", "proj\xD0", TitleEncoding::utf8, "proj\uFFFD"},
        TitleCase{"EncodedSurrogate", "x\xED\xA0\x80y", TitleEncoding::utf8,
                  "x\uFFFD\uFFFD\uFFFDy"},
        TitleCase{"OverlongSlash", "a\xC0\xAFz", TitleEncoding::utf8, "a\uFFFD\uFFFDz"},
        TitleCase{"CutAtTheFirstNul", "first\0second"s, TitleEncoding::utf8, "first"},
        TitleCase{"Latin1", "caf\xE9 \xA9", TitleEncoding::latin1, "café ©"},
        TitleCase{"Latin1Ascii", "plain", TitleEncoding::latin1, "plain"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace zumi
