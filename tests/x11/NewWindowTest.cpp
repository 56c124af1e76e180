// Tests of the stand-in VS Code's "--new-window PATH" request.
//
// The running instance activates the window showing PATH (un-minimising it) and the request exits
// 0; 1 for a path no window shows or without an instance.
#include <gtest/gtest.h>

#include "Children.h"
#include "FakeCodeDesktop.h"

namespace zumi::x11test {
namespace {

using NewWindowRequest = FakeCodeDesktop;

TEST_F(NewWindowRequest, ActivatesTheWindowShowingThePath) {
  ASSERT_TRUE(minimize(alpha));
  ASSERT_TRUE(waitUntil([this] { return minimized(alpha) == true; }));
  EXPECT_EQ(code.requestWindow(alphaFolder), 0);
  EXPECT_TRUE(waitUntil([this] { return minimized(alpha) == false && focused() == alpha; }));

  EXPECT_EQ(code.requestWindow(betaFolder), 0);
  EXPECT_TRUE(waitUntil([this] { return focused() == beta; }));
}

TEST_F(NewWindowRequest, FailsForAPathNoWindowShows) {
  EXPECT_EQ(code.requestWindow(directory.file("gamma")), 1);
  EXPECT_EQ(code.requestWindow(alphaFolder + "/"), 1);
}

TEST_F(NewWindowRequest, FailsWhenNoInstanceRuns) {
  code.stop();
  EXPECT_EQ(code.requestWindow(alphaFolder), 1);
}

}  // namespace
}  // namespace zumi::x11test
