// Title matching: which window titles name a project, and which records may be bound by title.
#include "interaction/TitleMatch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WindowEntries.h"

namespace zumi {
namespace {

// Checks three functions: titleMatches() against a table of titles, then singleProjectName() and
// projectNameCounts() against hand-built window records. Each TitleCase row becomes one test, with
// `name` as its suffix, so names must be unique and made of letters and digits. The record tests
// share the rule that a record showing no project or several has no single name and adds nothing
// to the counts.
struct TitleCase {
  const char* name;
  std::string title;
  std::string project;
  bool matches;
  // Without this, GoogleTest would print a failing row as raw bytes.
  friend void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }
};

class TitleMatchTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleMatchTest, NamesTheProjectAtTheEndAfterASpacedDash) {
  EXPECT_EQ(titleMatches(GetParam().title, GetParam().project), GetParam().matches);
}

// A match needs the whole name at the very end, either alone or right after " — " or " - ". "x —
// my — project" shows that the tail is compared, not the last piece between dashes, which would be
// just "project". C3 A9 is é as one code point and 65 CC 81 is e plus a combining accent; the two
// must compare equal. CC B2 is a combining mark that attaches to the final i, so that title ends
// in a different character.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleMatchTest,
    testing::Values(TitleCase{"Equal", "zumi", "zumi", true},
                    TitleCase{"AfterEmDash", "main.cpp — zumi", "zumi", true},
                    TitleCase{"AfterHyphen", "main.cpp - zumi", "zumi", true},
                    TitleCase{"OnlySeparatorBefore", " — zumi", "zumi", true},
                    TitleCase{"SeveralDashes", "a - b — main.cpp — zumi", "zumi", true},
                    TitleCase{"NameWithSeparatorInside", "x — my — project", "my — project", true},
                    TitleCase{"NameFirst", "zumi — main.cpp", "zumi", false},
                    TitleCase{"JoinedToLongerWord", "xzumi", "zumi", false},
                    TitleCase{"JoinedAfterSeparator", "main.cpp — xzumi", "zumi", false},
                    TitleCase{"EmDashWithoutSpaces", "x—zumi", "zumi", false},
                    TitleCase{"HyphenWithoutSpaces", "x-zumi", "zumi", false},
                    TitleCase{"EnDash", "x – zumi", "zumi", false},
                    TitleCase{"DoubleSpace", "x —  zumi", "zumi", false},
                    TitleCase{"TrailingText", "x — zumi ", "zumi", false},
                    TitleCase{"OtherCase", "x — Zumi", "zumi", false},
                    TitleCase{"ComposedTitleDecomposedName", "x — Caf\xC3\xA9", "Cafe\xCC\x81",
                              true},
                    TitleCase{"DecomposedTitleComposedName", "Cafe\xCC\x81", "Caf\xC3\xA9", true},
                    TitleCase{"MarkAfterTheName", "x — zumi\xCC\xB2", "zumi", false},
                    TitleCase{"Empty", "", "zumi", false}),
    [](const testing::TestParamInfo<TitleCase>& c) { return std::string(c.param.name); });

WindowEntry record(std::string id, const std::vector<std::string>& names) {
  return fake::windowEntry({.id = std::move(id), .projects = fake::projectsNamed(names)});
}

TEST(SingleProjectName, OnlyRecordsShowingExactlyOneProject) {
  EXPECT_EQ(singleProjectName(record("w1", {"alpha"})), "alpha");
  EXPECT_EQ(singleProjectName(record("w2", {})), std::nullopt);
  EXPECT_EQ(singleProjectName(record("w3", {"alpha", "beta"})), std::nullopt);
  // A default entry, with its projects not set at all, rather than set to an empty list as in w2.
  WindowEntry bare;
  EXPECT_EQ(singleProjectName(bare), std::nullopt);
}

TEST(ProjectNameCounts, CountsOnlySingleProjectRecords) {
  // w4 shows two projects, so beta gets its 1 from w3 alone and gamma gets no entry.
  const std::vector<WindowEntry> windows = {
      record("w1", {"alpha"}),       record("w2", {"alpha"}),
      record("w3", {"beta"}),        record("w4", {"beta", "gamma"}),
      record("w5", {"Caf\xC3\xA9"}), record("w6", {"Cafe\xCC\x81"}),
  };
  const auto counts = projectNameCounts(windows);
  EXPECT_EQ(counts.at("alpha"), 2);
  EXPECT_EQ(counts.at("beta"), 1);
  EXPECT_FALSE(counts.contains("gamma"));
  EXPECT_EQ(counts.at("Caf\xC3\xA9"), 2);  // canonically equivalent names are one name
}

}  // namespace
}  // namespace zumi
