// Tests of the simulator's command line.
#include "catalog-sim/Options.h"

#include <gtest/gtest.h>

namespace catalogsim {
namespace {

// Checks parseOptions by handing it argument lists and comparing either the Options it yields or
// the error it reports. Two tables drive the parameterised tests: rows that must be accepted list
// the resolved paths and window counts, and rows that must be refused list a piece of the expected
// message. Single tests cover the flags, the valued options and the help request. Each parse
// stands alone and shares no state, and the second argument of parseOptions is the directory
// against which relative paths are resolved.
struct Accepted {
  const char* name;
  std::vector<std::string> args;
  std::string storage;
  // Either the resolved --root or, when that option is absent, the folder "projects" beside the
  // storage directory.
  std::string root;
  int windows;
  // Counts from 1, so 3 of 3 is the last window; 0 means that no window has the focus.
  int focused;
};

class AcceptedOptionsTest : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedOptionsTest, ResolvesPathsAndCounts) {
  const Accepted& c = GetParam();
  Checked<Options> parsed = parseOptions(c.args, "/home/u");
  // An assertion, not an expectation: without a parsed value the comparisons below would have
  // nothing to read.
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.value().storage, c.storage);
  EXPECT_EQ(parsed.value().root, c.root);
  EXPECT_EQ(parsed.value().windows, c.windows);
  EXPECT_EQ(parsed.value().focused, c.focused);
}

// The default root is a sibling of the storage directory: /s/windows gives /s/projects, and /s
// gives /projects. The slash of /a/b/ has to go before the parent is taken, which leads to
// /a/projects. An explicit root "r" is resolved against /home/u, not against the storage. The
// focus defaults to window 1, except that with zero windows it falls to 0. Options may come in any
// order, as the row with --storage at the end shows.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AcceptedOptionsTest,
    testing::Values(
        Accepted{"storage_only", {"--storage", "/s/windows"}, "/s/windows", "/s/projects", 1, 1},
        Accepted{"relative_storage",
                 {"--storage", "data/w"},
                 "/home/u/data/w",
                 "/home/u/data/projects",
                 1,
                 1},
        Accepted{"trailing_slash", {"--storage", "/a/b/"}, "/a/b", "/a/projects", 1, 1},
        Accepted{"explicit_root", {"--root", "r", "--storage", "/s"}, "/s", "/home/u/r", 1, 1},
        Accepted{"no_window_focused",
                 {"--storage", "/s", "--windows", "3", "--focused", "0"},
                 "/s",
                 "/projects",
                 3,
                 0},
        Accepted{"last_window_focused",
                 {"--windows", "3", "--focused", "3", "--storage", "/s"},
                 "/s",
                 "/projects",
                 3,
                 3},
        Accepted{"no_windows_none_focused",
                 {"--storage", "/s", "--windows", "0"},
                 "/s",
                 "/projects",
                 0,
                 0}),
    [](const testing::TestParamInfo<Accepted>& tested) { return std::string(tested.param.name); });

// Passes many options in one call, so an option that wrongly swallowed its neighbour would upset
// the values after it. The flags without a value stand between options that take one for this
// reason.
TEST(OptionsTest, FlagsAndValuedOptions) {
  Checked<Options> parsed = parseOptions({"--storage",
                                          "/s",
                                          "--agents",
                                          "running,-,waiting",
                                          "--creation-error",
                                          "Нет места",
                                          "--no-control",
                                          "--keep-enabled",
                                          "--label-length",
                                          "40",
                                          "--control-label-length",
                                          "1",
                                          "--pid-per-window",
                                          "--print-heartbeat",
                                          "--no-menu-bar",
                                          "--no-creation",
                                          "--seconds",
                                          "2.5",
                                          "--scenario",
                                          "/x.json",
                                          "--projects-per-window",
                                          "0"},
                                         "/");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const Options& o = parsed.value();
  // The list is split at commas and keeps "-" as an entry of its own; fixedStatus later reads it
  // as a window without an agent.
  EXPECT_EQ(o.agents, (std::vector<std::string>{"running", "-", "waiting"}));
  EXPECT_EQ(o.creationError, "Нет места");
  EXPECT_FALSE(o.control);
  EXPECT_TRUE(o.keepEnabled);
  EXPECT_EQ(o.labelLength, 40);
  EXPECT_EQ(o.controlLabelLength, 1);
  EXPECT_TRUE(o.pidPerWindow);
  EXPECT_TRUE(o.printHeartbeat);
  EXPECT_FALSE(o.menuBar);
  EXPECT_FALSE(o.creation);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.scenario, "/x.json");
  // Zero is an accepted count here, just as it is for --windows.
  EXPECT_EQ(o.projectsPerWindow, 0);
}

// Help must succeed although --storage is missing, which is otherwise an error, as the
// "no_storage" row shows.
TEST(OptionsTest, HelpNeedsNoStorage) {
  Checked<Options> parsed = parseOptions({"--help"}, "/");
  ASSERT_TRUE(parsed.ok());
  EXPECT_TRUE(parsed.value().help);
  EXPECT_NE(helpText().find("--pid-per-window"), std::string::npos);
}

struct Refused {
  const char* name;
  std::vector<std::string> args;
  std::string fragment;  // expected in the error
};

class RefusedOptionsTest : public testing::TestWithParam<Refused> {};

// Looks for a fragment only, so the wording of a message may change as long as it still names the
// option or the problem.
TEST_P(RefusedOptionsTest, NamesTheProblem) {
  Checked<Options> parsed = parseOptions(GetParam().args, "/");
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find(GetParam().fragment), std::string::npos) << parsed.error();
}

// Covers unknown names, absent or empty values and numbers out of range. "2x" must fail although
// it begins with a digit, so the whole text has to be a number. Focus 3 of 2 windows fails while 3
// of 3 is accepted above.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RefusedOptionsTest,
    testing::Values(Refused{"no_storage", {"--windows", "2"}, "--storage"},
                    Refused{"unknown_option", {"--storage", "/s", "--fast"}, "--fast"},
                    Refused{"value_missing", {"--storage"}, "needs a value"},
                    Refused{"empty_storage", {"--storage", ""}, "--storage"},
                    Refused{
                        "negative_windows", {"--storage", "/s", "--windows", "-1"}, "--windows"},
                    Refused{"not_a_number", {"--storage", "/s", "--windows", "2x"}, "--windows"},
                    Refused{"focus_beyond_windows",
                            {"--storage", "/s", "--windows", "2", "--focused", "3"},
                            "--focused"},
                    Refused{"bad_seconds", {"--storage", "/s", "--seconds", "soon"}, "--seconds"},
                    Refused{"empty_agents", {"--storage", "/s", "--agents", ""}, "--agents"}),
    [](const testing::TestParamInfo<Refused>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace catalogsim
