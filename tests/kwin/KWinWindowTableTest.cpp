// The KWin script's reports folded into the window table.
#include <gtest/gtest.h>

#include "backends/kwin/KWinWindowTable.h"

namespace zumi {
namespace {

// The report names the active window second, yet it must come out at index 0, so the checks on
// first and second also prove the reordering. The two application ids differ only in case and both
// windows have to stay separate entries, told apart by their KWin id.
TEST(KWinWindowTable, DecodesEveryFieldAndPutsTheActiveWindowFirst) {
  KWinWindowTable table;
  ASSERT_TRUE(table.update(R"([
    {"id": "{a}", "appId": "code", "pid": 41, "title": "main.cpp — alpha", "minimized": true,
     "active": false, "desktop": 1},
    {"id": "{b}", "appId": "Code", "pid": 42, "title": "beta", "minimized": false,
     "active": true, "desktop": -1}])"));
  const LayerWindows& shown = table.windows();
  ASSERT_EQ(shown.windows.size(), 2u);
  const LayerWindow& first = shown.windows[0];
  const LayerWindow& second = shown.windows[1];
  EXPECT_EQ(first.title, "beta");
  EXPECT_TRUE(first.active);
  EXPECT_EQ(first.desktop, std::nullopt);  // on every desktop
  EXPECT_EQ(second.appId, "code");
  EXPECT_EQ(second.pid, 41);
  EXPECT_EQ(second.title, "main.cpp — alpha");
  EXPECT_TRUE(second.minimized);
  EXPECT_EQ(second.desktop, 1);
  // Zero is ruled out as a window number, and the two numbers must differ, since kwinId has to
  // lead from each number back to exactly one KWin id.
  EXPECT_NE(first.id, 0u);
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(table.kwinId(second.id), "{a}");
  EXPECT_EQ(table.kwinId(first.id), "{b}");
}

TEST(KWinWindowTable, KeepsNumbersWhileListedAndNeverGivesOneTwice) {
  KWinWindowTable table;
  ASSERT_TRUE(table.update(R"([{"id": "{a}"}, {"id": "{b}"}])"));
  const std::uint64_t a = table.windows().windows[0].id;
  const std::uint64_t b = table.windows().windows[1].id;
  // {a} leaves, {b} moves from index 1 to index 0 under a new title, and {c} arrives. The number
  // must follow the KWin id, not the position or the title.
  ASSERT_TRUE(table.update(R"([{"id": "{b}", "title": "renamed"}, {"id": "{c}"}])"));
  EXPECT_EQ(table.windows().windows[0].id, b);
  const std::uint64_t c = table.windows().windows[1].id;
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(table.kwinId(a), std::nullopt);  // gone from the report
  ASSERT_TRUE(table.update(R"([{"id": "{a}"}])"));
  EXPECT_NE(table.windows().windows[0].id, a);  // back, but as a new window
}

TEST(KWinWindowTable, TellsWhetherAReportChangedAnything) {
  KWinWindowTable table;
  // One variable serves all the calls, so update has to write false as well as true: a call that
  // merely left it alone would still show the true of the report before.
  bool changed = false;
  ASSERT_TRUE(table.update("[]", &changed));
  EXPECT_TRUE(changed);  // the first report, even an empty one
  ASSERT_TRUE(table.update("[]", &changed));
  EXPECT_FALSE(changed);
  ASSERT_TRUE(table.update(R"([{"id": "{a}", "minimized": false}])", &changed));
  EXPECT_TRUE(changed);
  ASSERT_TRUE(table.update(R"([{"id": "{a}"}])", &changed));
  EXPECT_FALSE(changed);  // the same window, the same values
  ASSERT_TRUE(table.update(R"([{"id": "{a}", "minimized": true}])", &changed));
  EXPECT_TRUE(changed);
}

TEST(KWinWindowTable, RefusesWhatIsNotAListAndSkipsEntriesWithoutAnId) {
  KWinWindowTable table;
  ASSERT_TRUE(table.update(R"([{"id": "{a}", "title": "kept"}])"));
  // The empty text, the lone brace and the unclosed array do not parse, while the object, the
  // string and null do parse but are no list. Either way the earlier window stays.
  for (const char* report : {"", "{", "{}", "\"windows\"", "null", "[1, 2"}) {
    SCOPED_TRACE(report);
    EXPECT_FALSE(table.update(report));
    ASSERT_EQ(table.windows().windows.size(), 1u);
    EXPECT_EQ(table.windows().windows[0].title, "kept");
  }
  // A list is accepted even when entries in it are not usable. Of these six only the first {b}
  // survives, and it replaces the window kept until now.
  ASSERT_TRUE(table.update(R"([7, {"title": "no id"}, {"id": ""}, {"id": 5},
    {"id": "{b}", "title": "first"}, {"id": "{b}", "title": "again"}])"));
  ASSERT_EQ(table.windows().windows.size(), 1u);
  EXPECT_EQ(table.windows().windows[0].title, "first");
}

TEST(KWinWindowTable, UnknownOrOddValuesAreLeftOut) {
  struct Case {
    const char* report;
    std::optional<int> pid;
    std::optional<int> desktop;
    std::string title;
  };
  // A bad value costs only its own field, never the window. Desktop 0 is a real value while -1
  // becomes none, and 9999999999 does not fit the int that holds a pid.
  const Case cases[] = {
      {R"([{"id": "x", "pid": 0, "desktop": -1}])", std::nullopt, std::nullopt, ""},
      {R"([{"id": "x", "pid": -5, "desktop": 0}])", std::nullopt, 0, ""},
      {R"([{"id": "x", "pid": 9999999999, "desktop": 3}])", std::nullopt, 3, ""},
      {R"([{"id": "x", "pid": "12", "desktop": "2", "title": 4}])", std::nullopt, std::nullopt, ""},
      {R"([{"id": "x", "pid": 12.5, "title": "t"}])", std::nullopt, std::nullopt, "t"},
      {R"([{"id": "x", "pid": 12}])", 12, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    // A fresh table for each case, because all of them use the id x and must not build on one
    // another.
    KWinWindowTable table;
    ASSERT_TRUE(table.update(c.report));
    ASSERT_EQ(table.windows().windows.size(), 1u);
    EXPECT_EQ(table.windows().windows[0].pid, c.pid);
    EXPECT_EQ(table.windows().windows[0].desktop, c.desktop);
    EXPECT_EQ(table.windows().windows[0].title, c.title);
  }
}

}  // namespace
}  // namespace zumi
