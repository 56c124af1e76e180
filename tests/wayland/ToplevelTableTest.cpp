// Tests of folding the foreign-toplevel events: changes wait for "done", closing removes, the
// order follows activation, and the version counts what a reader could see change.
#include <gtest/gtest.h>

#include "backends/wayland/ToplevelTable.h"

namespace zumi {
namespace {

std::vector<std::uint64_t> ids(const std::vector<Toplevel>& toplevels) {
  std::vector<std::uint64_t> result;
  for (const Toplevel& toplevel : toplevels) result.push_back(toplevel.id);
  return result;
}

std::vector<Toplevel> all(const ToplevelTable& table) {
  return table.select([](const Toplevel&) { return true; });
}

// A toplevel announced and completed with these properties.
std::uint64_t complete(ToplevelTable& table, const std::string& title, unsigned states = 0) {
  const std::uint64_t id = table.announce();
  table.title(id, title);
  table.appId(id, "code");
  table.states(id, states);
  table.done(id);
  return id;
}

TEST(ToplevelStates, ProtocolValuesBecomeBitsAndUnknownValuesAreIgnored) {
  struct Case {
    std::vector<std::uint32_t> values;
    unsigned bits;
  } cases[] = {
      {{}, 0},
      {{0}, kToplevelMaximized},
      {{1}, kToplevelMinimized},
      {{2}, kToplevelActivated},
      {{3}, kToplevelFullscreen},
      {{2, 0, 1}, kToplevelActivated | kToplevelMaximized | kToplevelMinimized},
      {{7, 1, 4000000000u}, kToplevelMinimized},
      {{2, 2}, kToplevelActivated},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toplevelStates(c.values), c.bits) << ::testing::PrintToString(c.values);
  }
}

TEST(ToplevelTable, AToplevelAppearsOnlyWithItsFirstDone) {
  ToplevelTable table;
  const std::uint64_t id = table.announce();
  table.title(id, "file.txt — alpha");
  table.appId(id, "code");
  EXPECT_FALSE(table.find(id));
  EXPECT_TRUE(all(table).empty());
  table.done(id);
  const std::optional<Toplevel> found = table.find(id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->title, "file.txt — alpha");
  EXPECT_EQ(found->appId, "code");
  EXPECT_EQ(found->states, 0u);
}

TEST(ToplevelTable, ChangesTakeEffectTogetherAtDone) {
  ToplevelTable table;
  const std::uint64_t id = complete(table, "old");
  table.title(id, "new");
  table.states(id, kToplevelMinimized);
  EXPECT_EQ(table.find(id)->title, "old");
  EXPECT_EQ(table.find(id)->states, 0u);
  table.done(id);
  EXPECT_EQ(table.find(id)->title, "new");
  EXPECT_EQ(table.find(id)->states, kToplevelMinimized);
  // Properties not sent again keep their value.
  table.states(id, 0);
  table.done(id);
  EXPECT_EQ(table.find(id)->title, "new");
  EXPECT_EQ(table.find(id)->appId, "code");
}

TEST(ToplevelTable, ClosingRemovesAndIdsAreNeverReused) {
  ToplevelTable table;
  const std::uint64_t first = complete(table, "a");
  table.closed(first);
  EXPECT_FALSE(table.find(first));
  const std::uint64_t second = complete(table, "b");
  EXPECT_NE(first, second);
  // Events for a closed handle change nothing.
  table.title(first, "ghost");
  table.done(first);
  EXPECT_FALSE(table.find(first));
  EXPECT_EQ(ids(all(table)), std::vector<std::uint64_t>{second});
  table.clear();
  EXPECT_TRUE(all(table).empty());
  EXPECT_GT(complete(table, "c"), second);
}

TEST(ToplevelTable, MostRecentlyActivatedFirstThenAnnouncementOrder) {
  ToplevelTable table;
  const std::uint64_t a = complete(table, "a");
  const std::uint64_t b = complete(table, "b");
  const std::uint64_t c = complete(table, "c");
  EXPECT_EQ(ids(all(table)), (std::vector<std::uint64_t>{a, b, c}));
  EXPECT_FALSE(table.activated());

  table.states(b, kToplevelActivated);
  table.done(b);
  EXPECT_EQ(ids(all(table)), (std::vector<std::uint64_t>{b, a, c}));
  EXPECT_EQ(table.activated()->id, b);

  // The focus moves to c: b loses "activated" but stays ahead of the never-activated a.
  table.states(b, 0);
  table.done(b);
  table.states(c, kToplevelActivated);
  table.done(c);
  EXPECT_EQ(ids(all(table)), (std::vector<std::uint64_t>{c, b, a}));
  EXPECT_EQ(table.activated()->id, c);

  // A "done" that repeats the activated state does not move the toplevel forward.
  table.states(b, kToplevelActivated);
  table.done(b);
  table.title(c, "c2");
  table.states(c, kToplevelActivated);
  table.done(c);
  EXPECT_EQ(ids(all(table)), (std::vector<std::uint64_t>{b, c, a}));
}

TEST(ToplevelTable, SelectKeepsOnlyAcceptedToplevels) {
  ToplevelTable table;
  const std::uint64_t editor = complete(table, "file.txt — alpha");
  const std::uint64_t other = table.announce();
  table.appId(other, "foot");
  table.done(other);
  const auto selected =
      table.select([](const Toplevel& toplevel) { return toplevel.appId == "code"; });
  EXPECT_EQ(ids(selected), std::vector<std::uint64_t>{editor});
}

// The version tells a reader whether anything it could see changed: a "done" that changed a
// complete toplevel, a close, a clear; not pending changes, nor a "done" that changed nothing.
TEST(ToplevelTable, VersionCountsOnlyVisibleChanges) {
  ToplevelTable table;
  const std::uint64_t start = table.version();
  const std::uint64_t id = table.announce();
  table.title(id, "file.txt — alpha");
  EXPECT_EQ(table.version(), start);
  table.done(id);
  const std::uint64_t shown = table.version();
  EXPECT_GT(shown, start);

  table.title(id, "file.txt — alpha");
  table.done(id);
  EXPECT_EQ(table.version(), shown);
  table.states(id, kToplevelMinimized);
  EXPECT_EQ(table.version(), shown);
  table.done(id);
  EXPECT_GT(table.version(), shown);

  const std::uint64_t minimised = table.version();
  table.closed(id + 100);  // unknown: nothing changes
  EXPECT_EQ(table.version(), minimised);
  table.closed(id);
  EXPECT_GT(table.version(), minimised);
  const std::uint64_t closed = table.version();
  table.clear();  // already empty
  EXPECT_EQ(table.version(), closed);
  complete(table, "file.txt — beta");
  const std::uint64_t again = table.version();
  table.clear();
  EXPECT_GT(table.version(), again);
}

}  // namespace
}  // namespace zumi
