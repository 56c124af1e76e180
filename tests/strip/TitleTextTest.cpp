// Tests of the title's plain text, UTF-16 length and icon-only changes.
#include "strip/TitleText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zumi {
namespace {

// Covers the text view of a title and the comparison that decides how much of it must be
// repainted. plainText joins the runs with one placeholder character per icon, and utf16Length
// counts the same text in the units used for icon locations. changedIcons compares two titles run
// by run and answers with the indices of differing icons, or with nullopt once anything else
// differs.
TextRun text(const std::string& value) {
  return TextRun{value, 12, FontWeight::regular, ColorRole::label};
}
TextRun spaces() {
  return TextRun{"  ", 12, FontWeight::regular, std::nullopt};
}

// An icon with an empty status still takes its place as one character, so locations do not depend
// on the status.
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

TEST(ChangedIcons, OnlyIconChangesKeepTheLayout) {
  const Title shown{{text("A"), IconRun{"running", false, 0}, text("B"), IconRun{"idle"},
                     IconRun{"running", false, 0}}};
  Title twoSpinners = shown;
  twoSpinners.runs[1] = IconRun{"running", false, 1};
  twoSpinners.runs[4] = IconRun{"running", false, 1};
  Title newStatus = shown;
  newStatus.runs[3] = IconRun{"error"};
  // Built on the stepped spinners, so icons and text differ together; the text difference wins and
  // no partial list is returned.
  Title newText = twoSpinners;
  newText.runs[2] = text("C");
  Title recoloured = shown;
  // The letters and font stay the same, but a list of icons could not express the new colour.
  recoloured.runs[0] = TextRun{"A", 12, FontWeight::regular, ColorRole::secondaryLabel};
  Title iconForText = shown;
  iconForText.runs[0] = IconRun{"running"};
  Title shorter = shown;
  shorter.runs.pop_back();

  struct Case {
    const char* name;
    // A reference, so the titles above must outlive the table.
    const Title& after;
    std::optional<std::vector<std::size_t>> changed;
  };
  const Case cases[] = {
      {"same title", shown, std::vector<std::size_t>{}},
      {"spinners step", twoSpinners, std::vector<std::size_t>{1, 4}},
      {"a status changes", newStatus, std::vector<std::size_t>{3}},
      {"a text changes as well", newText, std::nullopt},
      {"a colour changes", recoloured, std::nullopt},
      {"a run changes kind", iconForText, std::nullopt},
      {"a run goes", shorter, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(changedIcons(shown, c.after), c.changed) << c.name;
  // An empty list means nothing to repaint, unlike nullopt, which means the whole title.
  EXPECT_EQ(changedIcons(Title{}, Title{}), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace zumi
