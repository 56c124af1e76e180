// Tests of the name rules: trimming and the invalid-name checks in their order.
#include "creation/NameRules.h"

#include <gtest/gtest.h>

#include <string>

#include "creation/CaseLabel.h"

namespace zumi {
namespace {

// Runs each field text through trimmedName() and passes the result on to nameProblem(), comparing
// both with the table. The check therefore sees trimmed text: a field of spaces counts as empty,
// and ".." with spaces around it is still refused. Other rows fix the length limit and which
// problem is reported when a name has several.
std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct NameCase {
  // Used for the test's name, so it must be unique in the table and hold only letters, digits or
  // underscores, as GoogleTest demands.
  const char* label;
  std::string fieldText;
  std::string trimmed;
  NameProblem problem;
};

class NameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRules, TrimsAndChecks) {
  const NameCase& c = GetParam();
  const std::string name = trimmedName(c.fieldText);
  EXPECT_EQ(name, c.trimmed);
  EXPECT_EQ(nameProblem(name), c.problem);
}

const std::string k120 = repeat("a", 120);
const std::string k121 = repeat("a", 121);
// This character takes two UTF-16 units, so 60 of them make 120 and pass, while 61 make 122 and
// fail. Counting bytes would refuse both, and counting code points would accept both.
const std::string kGrin60 = repeat("\U0001F600", 60);
const std::string kGrin61 = repeat("\U0001F600", 61);

// Trimming touches only the ends, so an inner tab or line break survives it and is reported as a
// control character. The ill-formed text is written as two literals because "b" is a hex digit and
// would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, NameRules,
    ::testing::Values(
        NameCase{"Plain", "Проект", "Проект", NameProblem::none},
        NameCase{"OuterSpacesAndLineBreaksTrimmed", " \t\n Проект 1 \r\n", "Проект 1",
                 NameProblem::none},
        NameCase{"NoBreakAndIdeographicSpacesTrimmed", "\u00A0\u3000x\u2028\u0085", "x",
                 NameProblem::none},
        NameCase{"OnlySpaces", "     ", "", NameProblem::empty},
        NameCase{"Empty", "", "", NameProblem::empty}, NameCase{"Dot", ".", ".", NameProblem::dot},
        NameCase{"DotDotWithSpaces", "  ..  ", "..", NameProblem::dotDot},
        NameCase{"ThreeDots", "...", "...", NameProblem::none},
        NameCase{"LeadingDot", ".hidden", ".hidden", NameProblem::none},
        NameCase{"Utf16Units120", k120, k120, NameProblem::none},
        NameCase{"Utf16Units121", k121, k121, NameProblem::tooLong},
        NameCase{"SixtyOutsideBmp", kGrin60, kGrin60, NameProblem::none},
        NameCase{"SixtyOneOutsideBmp", kGrin61, kGrin61, NameProblem::tooLong},
        NameCase{"SlashInside", "a/b", "a/b", NameProblem::slash},
        NameCase{"SlashAtEnd", "ab/", "ab/", NameProblem::slash},
        NameCase{"BackslashAtStart", "\\ab", "\\ab", NameProblem::backslash},
        NameCase{"InnerTab", "a\tb", "a\tb", NameProblem::control},
        NameCase{"InnerLineBreak", "a\nb", "a\nb", NameProblem::control},
        NameCase{"ZeroWidthJoiner", "a\u200Db", "a\u200Db", NameProblem::control},
        NameCase{"InnerSpace", "my project", "my project", NameProblem::none},
        NameCase{"IllFormedUtf8",
                 "a\xFF"
                 "b",
                 "a\xFF"
                 "b",
                 NameProblem::illFormed},
        NameCase{"TruncatedSequence", "ab\xD0", "ab\xD0", NameProblem::illFormed},
        // The rules are tested in order: length before the slash, the slash before the backslash.
        NameCase{"TooLongWinsOverSlash", k121 + "/", k121 + "/", NameProblem::tooLong},
        NameCase{"SlashWinsOverBackslash", "\\/", "\\/", NameProblem::slash}),
    caseLabel<NameCase>);

}  // namespace
}  // namespace zumi
