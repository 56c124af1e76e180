// Canonical equality and code-point order of texts.
#include "text/Canonical.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Compares and orders texts by their composed form, so that two spellings of the same accented
// word count as one. composed gives that form, textEqual and textLess build the same notion of
// sameness into equality and order, and TextLess carries it into map keys. Ill-formed UTF-8 is
// kept byte for byte.
const std::string kPrecomposed = "caf\u00e9";  // é as one code point
const std::string kDecomposed = "cafe\u0301";  // e + combining acute accent
// The bytes FF and FE never occur in UTF-8. The space matters: a hex escape takes every hex digit
// that follows, so a "b" directly after it would be swallowed.
const std::string kIllFormed = "a\xff\xfe b";

TEST(Composed, GivesTheNfcForm) {
  EXPECT_EQ(composed(kDecomposed), kPrecomposed);
  EXPECT_EQ(composed(kPrecomposed), kPrecomposed);
  EXPECT_EQ(composed("/plain/ascii"), "/plain/ascii");
  // Singleton decomposition: the Angstrom sign composes to the letter Å.
  EXPECT_EQ(composed("\u212b"), "\u00c5");
}

// One bad byte leaves the whole text as it is: the valid e and accent before the cut sequence are
// not composed either.
TEST(Composed, ReturnsIllFormedTextUnchanged) {
  EXPECT_EQ(composed(kIllFormed), kIllFormed);
  const std::string truncated = "e\u0301\xcc";  // a two-byte sequence cut short
  EXPECT_EQ(composed(truncated), truncated);
}

struct EqualityCase {
  const char* name;
  std::string a;
  std::string b;
  bool equal;
};

TEST(TextEqual, CanonicalFormsAreEqualAndCaseCounts) {
  const EqualityCase cases[] = {
      {"precomposed vs decomposed", kPrecomposed, kDecomposed, true},
      {"identical", "/p/api", "/p/api", true},
      {"case differs", "/p/api", "/p/API", false},
      {"no trimming", "api", "api ", false},
      {"accent differs", "cafe", kPrecomposed, false},
      {"ill-formed equal bytes", kIllFormed, kIllFormed, true},
      {"ill-formed vs replacement", "a\xff", "a\ufffd", false},
      {"empty", "", "", true},
  };
  for (const EqualityCase& c : cases) {
    EXPECT_EQ(textEqual(c.a, c.b), c.equal) << c.name;
    // Swapped arguments must give the same answer.
    EXPECT_EQ(textEqual(c.b, c.a), c.equal) << c.name;
  }
}

struct OrderCase {
  const char* name;
  std::string lower;
  std::string higher;
};

// The substr(3) drops "caf" and leaves e plus accent, whose raw bytes would sort before "f". The
// emoji case rules out UTF-16 order, where its first unit D83D would come before FFEE.
TEST(TextLess, OrdersByCodePointsOfTheComposedForm) {
  const OrderCase cases[] = {
      {"ascii bytes: upper case first", "B", "a"},
      {"prefix first", "api", "apiary"},
      {"empty first", "", "a"},
      {"composed é (U+00E9) after f", "f", kDecomposed.substr(3)},
      {"code points beyond the BMP last", "\uffee", "\U0001F600"},
      {"Cyrillic after Latin", "z", "\u0430"},
  };
  for (const OrderCase& c : cases) {
    EXPECT_TRUE(textLess(c.lower, c.higher)) << c.name;
    EXPECT_FALSE(textLess(c.higher, c.lower)) << c.name;
  }
}

TEST(TextLess, CanonicallyEqualTextsAreNeitherLess) {
  EXPECT_FALSE(textLess(kPrecomposed, kDecomposed));
  EXPECT_FALSE(textLess(kDecomposed, kPrecomposed));
}

TEST(TextLess, KeysAMapByCanonicalEquality) {
  std::map<std::string, int, TextLess> map;
  map[kPrecomposed] = 1;
  map[kDecomposed] = 2;
  // The second write found the entry of the first and replaced its value.
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->second, 2);
  // Looking up a string_view without building a string compiles only because the comparator is
  // transparent.
  EXPECT_NE(map.find(std::string_view(kDecomposed)), map.end());
}

}  // namespace
}  // namespace zumi
