// Extended grapheme clusters and the first and last characters of a text.
#include "text/Graphemes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Tests how graphemes cuts text into clusters, and how firstCharacters and lastCharacters count in
// those clusters instead of bytes or code points. The constants are texts of several code points
// that must stay in one piece, and both tables build their rows from them. Broken UTF-8 is tested
// apart, by joining the clusters again and comparing the bytes.
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // ZWJ sequence
// A flag is a pair of regional indicators, so two flags in a row are four indicators that must be
// cut two by two.
const std::string kFlagFr = "\U0001F1EB\U0001F1F7";
const std::string kFlagDe = "\U0001F1E9\U0001F1EA";
const std::string kEAcuteDecomposed = "e\u0301";
const std::string kStackedMarks = "a\u0308\u0323";
const std::string kHangulJamo = "\u1100\u1161\u11A8";  // one syllable of three jamo

struct GraphemeCase {
  const char* name;
  std::string text;
  std::vector<std::string> clusters;
};

TEST(Graphemes, CutsIntoExtendedClusters) {
  const GraphemeCase cases[] = {
      {"empty", "", {}},
      {"ascii", "api", {"a", "p", "i"}},
      {"emoji ZWJ sequence", kFamily + "x", {kFamily, "x"}},
      {"combining mark", kEAcuteDecomposed + "t", {kEAcuteDecomposed, "t"}},
      {"stacked marks", kStackedMarks, {kStackedMarks}},
      {"two flags", kFlagFr + kFlagDe, {kFlagFr, kFlagDe}},
      {"hangul jamo", kHangulJamo, {kHangulJamo}},
      {"CR LF is one", "a\r\nb", {"a", "\r\n", "b"}},
      {"Cyrillic", "\u0451\u0436", {"\u0451", "\u0436"}},
  };
  for (const GraphemeCase& c : cases) EXPECT_EQ(graphemes(c.text), c.clusters) << c.name;
}

TEST(Graphemes, IllFormedBytesAreKeptAndNeverLost) {
  const std::string texts[] = {"\xff", "a\xffz", "\xe2\x80", "ab\xc3", "\x80\x80" + kFamily};
  for (const std::string& text : texts) {
    const std::vector<std::string> clusters = graphemes(text);
    std::string joined;
    for (const std::string& cluster : clusters) {
      // An empty cluster would leave the joined text unchanged, so the comparison after the loop
      // could not notice it.
      EXPECT_FALSE(cluster.empty());
      joined += cluster;
    }
    EXPECT_EQ(joined, text);
  }
  // The join check accepts any cut; this one also fixes where the cuts fall, with the stray byte
  // as a cluster of its own.
  EXPECT_EQ(graphemes("a\xffz"), (std::vector<std::string>{"a", "\xff", "z"}));
}

struct EndsCase {
  const char* name;
  std::string text;
  std::size_t n;
  std::string first;
  std::string last;
};

// The two results may overlap: for "x" and two flags with n = 2, the first flag ends the first
// result and begins the last one.
TEST(FirstAndLastCharacters, CountClusters) {
  const EndsCase cases[] = {
      {"longer text", "Catalog-Client", 4, "Cata", "ient"},
      {"shorter text is whole", "Go", 4, "Go", "Go"},
      {"exact length", "api", 3, "api", "api"},
      {"zero", "api", 0, "", ""},
      {"empty text", "", 3, "", ""},
      {"emoji counts once", kFamily + "abc", 2, kFamily + "a", "bc"},
      {"combining mark counts once", kEAcuteDecomposed + "te", 1, kEAcuteDecomposed, "e"},
      {"flags at the end", "x" + kFlagFr + kFlagDe, 2, "x" + kFlagFr, kFlagFr + kFlagDe},
  };
  for (const EndsCase& c : cases) {
    EXPECT_EQ(firstCharacters(c.text, c.n), c.first) << c.name;
    EXPECT_EQ(lastCharacters(c.text, c.n), c.last) << c.name;
  }
}

}  // namespace
}  // namespace zumi
