// Locale-sensitive name comparison: case ignored, digit runs by value, the locale from the
// environment.
#include "text/Collation.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zumi {
namespace {

struct CompareCase {
  const char* name;
  std::string a;
  std::string b;
  int expected;
};

const CompareCase kCommonCases[] = {
    {"case ignored", "api", "API", 0},
    {"case ignored, mixed", "Catalog-Client", "catalog-client", 0},
    {"digit runs by value", "project 9", "Project 10", -1},
    {"digit runs by value, reversed", "Project 10", "project 9", 1},
    {"numeric inside a word", "v2beta", "v10alpha", -1},
    {"letters alphabetically", "Alpha", "project 9", -1},
    {"accents count", "cafe", "caf\u00e9", -1},
    {"canonically equal forms", "caf\u00e9", "cafe\u0301", 0},
    {"prefix first", "api", "apiary", -1},
    {"empty first", "", "a", -1},
    {"equal", "notes", "notes", 0},
};

class NameCollatorTest : public testing::TestWithParam<const char*> {};

TEST_P(NameCollatorTest, IgnoresCaseAndComparesNumbers) {
  const NameCollator collator(GetParam());
  for (const CompareCase& c : kCommonCases) {
    EXPECT_EQ(collator.compare(c.a, c.b), c.expected) << c.name;
    EXPECT_EQ(collator.compare(c.b, c.a), -c.expected) << c.name;
  }
}

TEST_P(NameCollatorTest, SortsTheWorkedExample) {
  const NameCollator collator(GetParam());
  std::vector<std::string> names{"Project 10", "project 9", "Alpha"};
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return collator.compare(a, b) < 0;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "project 9", "Project 10"}));
}

TEST_P(NameCollatorTest, IllFormedBytesDoNotBreakTheOrder) {
  const NameCollator collator(GetParam());
  EXPECT_EQ(collator.compare("a\xff", "a\xff"), 0);
  EXPECT_EQ(collator.compare("a\xff", "a\ufffd"), 0);  // read as the replacement character
  EXPECT_EQ(collator.compare("\xc3", "b"), -collator.compare("b", "\xc3"));
}

INSTANTIATE_TEST_SUITE_P(Locales, NameCollatorTest,
                         testing::Values("", "en_US", "de_DE", "ru_RU", "no_SUCH_locale"));

TEST(NameCollator, FollowsTheLocale) {
  // Swedish puts ö after z; English sorts it with o.
  EXPECT_EQ(NameCollator("en_US").compare("\u00f6", "z"), -1);
  EXPECT_EQ(NameCollator("sv_SE").compare("\u00f6", "z"), 1);
  // Turkish: dotless ı and I are one letter, so "API" and "api" differ there.
  EXPECT_NE(NameCollator("tr_TR").compare("api", "API"), 0);
}

struct LocaleCase {
  const char* name;
  const char* lcAll;
  const char* lcCollate;
  const char* lang;
  std::string locale;
};

TEST(CollationLocaleName, TakesTheFirstSetVariable) {
  const LocaleCase cases[] = {
      {"LC_ALL wins", "de_DE.UTF-8", "sv_SE.UTF-8", "ru_RU.UTF-8", "de_DE"},
      {"LC_COLLATE next", "", "sv_SE.UTF-8", "ru_RU.UTF-8", "sv_SE"},
      {"LANG last", "", "", "ru_RU.UTF-8", "ru_RU"},
      {"nothing set: root", "", "", "", ""},
      {"C is root", "C", "sv_SE", "ru_RU", ""},
      {"C.UTF-8 is root", "", "C.UTF-8", "", ""},
      {"POSIX is root", "", "", "POSIX", ""},
      {"modifier dropped", "", "", "sr_RS@latin", "sr_RS"},
      {"charset and modifier dropped", "de_DE.ISO-8859-15@euro", "", "", "de_DE"},
      {"language only", "", "", "fr", "fr"},
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(collationLocaleName(c.lcAll, c.lcCollate, c.lang), c.locale) << c.name;
  }
}

TEST(LocalizedStandardCompare, UsesTheEnvironmentsLocale) {
  // The collator is made at the first call, which is this test's in this program. Swedish is
  // told apart from the root order by ö, which it puts after z.
  ASSERT_EQ(setenv("LC_ALL", "sv_SE.UTF-8", 1), 0);
  EXPECT_EQ(localizedStandardCompare("\u00f6", "z"), 1);
  EXPECT_EQ(localizedStandardCompare("api", "API"), 0);
  EXPECT_EQ(localizedStandardCompare("project 9", "Project 10"), -1);
}

}  // namespace
}  // namespace zumi
