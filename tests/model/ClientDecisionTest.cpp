// Who counts as a client, whether the tick is active, and the end of standalone mode.
#include "model/ClientDecision.h"

#include <vector>

#include <gtest/gtest.h>

#include "TestWindows.h"
#include "model/WindowSets.h"

namespace zumi {
namespace {

using testing_records::desktopWindow;
using testing_records::plainWindow;

// The true is the flag that makes a desktop window a client even without a control file. The
// project list is empty because no case here looks at projects.
WindowEntry strip(const char* id) {
  return desktopWindow(id, {}, true);
}
WindowEntry quiet(const char* id) {
  return desktopWindow(id, {}, false);
}
// The flag stays true, so the protocol number alone can keep this record out of the counts. With
// false, the cases would also pass if the protocol were ignored.
WindowEntry protocol2(const char* id) {
  WindowEntry window = desktopWindow(id, {}, true);
  window.desktop->protocol = 2;
  return window;
}

// The four values of expected are, in order, the protocol-1 desktop windows, the clients among
// them, whether standalone holds afterwards, and whether the tick is active. In every row the last
// is true when standalone holds or there is at least one client.
struct ClientCase {
  const char* name;
  bool controlFile;
  std::vector<WindowEntry> windows;
  bool standalone;
  ClientDecision expected;
};

TEST(DecideClients, ByControlFileWindowsAndStandalone) {
  const ClientCase cases[] = {
      {"no control file: a strip window is a client",
       false,
       {strip("a")},
       false,
       {1, 1, false, true}},
      {"no control file: a quiet desktop window is not",
       false,
       {quiet("a")},
       false,
       {1, 0, false, false}},
      {"enabled control file: every desktop window is",
       true,
       {quiet("a")},
       false,
       {1, 1, false, true}},
      {"enabled control file ends standalone", true, {}, true, {0, 0, false, false}},
      {"standalone without windows stays active", false, {}, true, {0, 0, true, true}},
      {"standalone with a quiet window stays standalone",
       false,
       {quiet("a")},
       true,
       {1, 0, true, true}},
      {"a strip window ends standalone", false, {strip("a")}, true, {1, 1, false, true}},
      {"standalone never comes back", false, {}, false, {0, 0, false, false}},
      {"records without a protocol-1 desktop count for nothing",
       false,
       {plainWindow("a"), protocol2("b")},
       false,
       {0, 0, false, false}},
      {"protocol 2 does not end standalone", false, {protocol2("b")}, true, {0, 0, true, true}},
      {"mixed, no control file",
       false,
       {strip("a"), quiet("b"), plainWindow("c"), strip("d")},
       false,
       {3, 2, false, true}},
      {"mixed, enabled control file",
       true,
       {strip("a"), quiet("b"), plainWindow("c"), strip("d")},
       false,
       {3, 3, false, true}},
  };
  // In the mixed rows, "c" has no desktop part, so three windows count. Without a control file the
  // two strip windows are clients, giving 3 and 2; an enabled control file adds the quiet "b",
  // giving 3 and 3.
  for (const ClientCase& c : cases) {
    EXPECT_EQ(decideClients(c.controlFile, c.windows, c.standalone), c.expected) << c.name;
  }
}

// The ids are deliberately unsorted: "b" precedes "a", so a filter that sorted its result would
// fail. The protocol-2 record must be missing from both lists although its flag is set.
TEST(WindowSets, KeepTheListOrder) {
  const std::vector<WindowEntry> windows{strip("b"), quiet("a"), plainWindow("c"), strip("a2"),
                                         protocol2("d")};
  const std::vector<WindowEntry> desktops = desktopWindows(windows);
  const std::vector<WindowEntry> strips = stripWindows(windows);
  ASSERT_EQ(desktops.size(), 3u);
  EXPECT_EQ(desktops[0].id, "b");
  EXPECT_EQ(desktops[1].id, "a");
  EXPECT_EQ(desktops[2].id, "a2");
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].id, "b");
  EXPECT_EQ(strips[1].id, "a2");
}

}  // namespace
}  // namespace zumi
