// The scriptable process service that scenario tests use.
#include "fakes/FakeProcesses.h"

#include <gtest/gtest.h>

namespace zumi::fake {
namespace {

// Exercises the fake process service: a test scripts which pids are alive, starts children and
// ends them by hand. A successful start hands back a pid, and finish or finishLast later delivers
// the exit status through the callback given to start. Queries, specs and children stay recorded
// for inspection.
TEST(FakeProcesses, LivenessIsScriptedAndRecorded) {
  FakeProcesses processes;
  processes.alive = {10};
  EXPECT_TRUE(processes.isAlive(10));
  EXPECT_FALSE(processes.isAlive(11));
  EXPECT_EQ(processes.aliveQueries, (std::vector<int>{10, 11}));
  EXPECT_EQ(processes.isAliveCalls(), 2u);
}

TEST(FakeProcesses, ChildRunsUntilTheTestFinishesIt) {
  FakeProcesses processes;
  std::vector<int> statuses;
  const ChildSpec spec{"/usr/share/code/code", {"--new-window", "/p"}, {"A=1"}};
  const ChildStart start = processes.start(spec, [&](int status) { statuses.push_back(status); });
  ASSERT_TRUE(start.started);
  EXPECT_TRUE(processes.isAlive(start.pid));
  EXPECT_EQ(processes.running(), 1u);
  ASSERT_EQ(processes.children.size(), 1u);
  EXPECT_EQ(processes.children[0].spec.arguments, spec.arguments);
  EXPECT_TRUE(statuses.empty());
  processes.finishLast(1);
  EXPECT_EQ(statuses, std::vector<int>{1});
  EXPECT_FALSE(processes.isAlive(start.pid));
  EXPECT_EQ(processes.running(), 0u);
  // finishLast has already ended this child, and ending it a second time throws.
  EXPECT_THROW(processes.finish(0, 0), std::logic_error);
}

TEST(FakeProcesses, StartCanFailWithADescription) {
  FakeProcesses processes;
  processes.failStarts("No such file or directory");
  bool called = false;
  const ChildStart start = processes.start(ChildSpec{"/x", {}, {}}, [&](int) { called = true; });
  EXPECT_FALSE(start.started);
  EXPECT_EQ(start.error, "No such file or directory");
  // A failed start is still recorded as an attempt, but it adds no child and its callback stays
  // uncalled.
  EXPECT_EQ(processes.startedSpecs.size(), 1u);
  EXPECT_TRUE(processes.children.empty());
  processes.succeedStarts();
  EXPECT_TRUE(processes.start(ChildSpec{"/x", {}, {}}, [](int) {}).started);
  EXPECT_FALSE(called);
}

TEST(FakeProcesses, ExitCallbackMayStartAnotherChild) {
  FakeProcesses processes;
  processes.start(ChildSpec{"/a", {}, {}}, [&](int) {
    // The list of children grows from 1 to 21 while finish is still handling the first, so finish
    // must cope with the list changing during the callback.
    for (int i = 0; i < 20; ++i) processes.start(ChildSpec{"/b", {}, {}}, [](int) {});
  });
  processes.finish(0, 0);
  EXPECT_EQ(processes.children.size(), 21u);
}

}  // namespace
}  // namespace zumi::fake
