// Tests of the choice of the window that receives creation requests.
#include "creation/CreationWindow.h"

#include <gtest/gtest.h>

#include "WindowEntries.h"

namespace zumi {
namespace {

// Builds window records that differ in id, time and offered protocol, and checks which one
// creationWindowFrom() picks. Among the windows offering protocol 1 the newest wins, and the
// earlier in the list wins a tie. chosenId() cuts the answer down to the id for short comparisons,
// so the last test compares a whole record.
WindowEntry window(const std::string& id, double time, std::optional<std::int64_t> creation,
                   bool withDesktop = true) {
  std::optional<Creation> offered;
  if (creation) offered = Creation{*creation, {}};
  return fake::windowEntry({.id = id,
                            .pid = 10,
                            .time = time,
                            .target = "file:///w/" + id,
                            .desktop = withDesktop,
                            .creation = std::move(offered)});
}

std::optional<std::string> chosenId(const std::vector<WindowEntry>& windows) {
  const std::optional<WindowEntry> chosen = creationWindowFrom(windows);
  if (!chosen) return std::nullopt;
  return chosen->id;
}

TEST(CreationWindow, TheNewestOfferingProtocolOneIsChosen) {
  // The same pair in both orders shows that the time decides, not the position.
  EXPECT_EQ(chosenId({window("old", 1000, 1), window("new", 2000, 1)}), "new");
  EXPECT_EQ(chosenId({window("new", 2000, 1), window("old", 1000, 1)}), "new");
}

TEST(CreationWindow, OtherProtocolsAndWindowsWithoutCreationAreNeverChosen) {
  EXPECT_EQ(chosenId({window("one", 1000, 1), window("two", 9000, 2)}), "one");
  EXPECT_EQ(chosenId({window("one", 1000, 1), window("none", 9000, std::nullopt)}), "one");
  EXPECT_EQ(chosenId({window("one", 1000, 1), window("bare", 9000, std::nullopt, false)}), "one");
  // The protocol has to be exactly 1: neither 0 nor the higher 2 will do, even when nothing else
  // is on offer.
  EXPECT_EQ(chosenId({window("zero", 9000, 0), window("two", 9000, 2)}), std::nullopt);
  EXPECT_EQ(chosenId({}), std::nullopt);
}

TEST(CreationWindow, EqualTimesKeepTheReadersOrder) {
  EXPECT_EQ(chosenId({window("first", 1000, 1), window("second", 1000, 1)}), "first");
  EXPECT_EQ(chosenId({window("second", 1000, 1), window("first", 1000, 1)}), "second");
}

TEST(CreationWindow, TheWholeRecordIsReturned) {
  WindowEntry entry = window("w", 1000, 1);
  // Both dereferences hold because window() was given a protocol and adds the desktop by default.
  entry.desktop->creation->groups = {CatalogGroup{"/g", "G", {}}};
  EXPECT_EQ(creationWindowFrom({entry}), entry);
}

}  // namespace
}  // namespace zumi
