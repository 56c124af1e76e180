// Tests of trust on X11: an X server with an EWMH window manager.
//
// Without a manager nothing is queried; a server that goes away is reported, never crashed on, and
// found again when it returns.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Children.h"
#include "TempDir.h"
#include "XServer.h"
#include "backends/x11/X11Accessibility.h"

namespace zumi::x11test {
namespace {

TEST(X11Trust, TrustedOnTheDisplayWithOpenbox) {
  X11Accessibility accessibility;
  EXPECT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));
}

class OwnServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  static AXCopyResult windowsOfThisProcess(X11Accessibility& accessibility) {
    const AXElement application = accessibility.applicationElement(::getpid());
    accessibility.setMessagingTimeout(application, kPatientTimeoutSec);
    return accessibility.copyAttribute(application, "AXWindows");
  }

  static int raiseSomeWindow(X11Accessibility& accessibility) {
    const AXElement window = X11Accessibility::windowElement(1);
    accessibility.setMessagingTimeout(window, kPatientTimeoutSec);
    return accessibility.performRaise(window);
  }

  fake::TempDir work;
  XServer server{work.path()};
};

TEST_F(OwnServer, TrustedOnlyWhileAWindowManagerRuns) {
  X11Accessibility accessibility(server.display());
  EXPECT_FALSE(accessibility.isTrusted());
  EXPECT_EQ(windowsOfThisProcess(accessibility).code, kAXErrorAPIDisabled);
  EXPECT_EQ(raiseSomeWindow(accessibility), kAXErrorAPIDisabled);

  ASSERT_TRUE(server.startWindowManager()) << server.managerOutput();
  EXPECT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));
  EXPECT_EQ(windowsOfThisProcess(accessibility).code, kAXSuccess);

  server.stopWindowManager();
  EXPECT_TRUE(waitUntil([&] { return !accessibility.isTrusted(); }));
}

TEST_F(OwnServer, ServerThatGoesAwayIsReportedAndFoundAgainWhenItReturns) {
  ASSERT_TRUE(server.startWindowManager()) << server.managerOutput();
  X11Accessibility accessibility(server.display());
  ASSERT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));

  server.stop();
  EXPECT_FALSE(accessibility.isTrusted());
  EXPECT_EQ(windowsOfThisProcess(accessibility).code, kAXErrorCannotComplete);
  EXPECT_EQ(raiseSomeWindow(accessibility), kAXErrorCannotComplete);
  EXPECT_EQ(accessibility.copyAttribute(X11Accessibility::windowElement(1), "AXTitle").code,
            kAXErrorCannotComplete);
  EXPECT_FALSE(accessibility.isTrusted());

  ASSERT_TRUE(server.start());
  ASSERT_TRUE(server.startWindowManager()) << server.managerOutput();
  EXPECT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));
  EXPECT_EQ(windowsOfThisProcess(accessibility).code, kAXSuccess);
}

TEST_F(OwnServer, ServerThatStopsAnsweringTimesOutAndIsFoundAgain) {
  ASSERT_TRUE(server.startWindowManager()) << server.managerOutput();
  X11Accessibility accessibility(server.display());
  ASSERT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));

  server.pause();
  // Each call ends by its timeout; after a few the connection is given up, and opening a new
  // one waits on a helper thread, not in the call.
  for (int call = 0; call <= XConnection::kTimeoutsBeforeClosing + 1; ++call) {
    EXPECT_FALSE(accessibility.isTrusted());
    EXPECT_EQ(
        accessibility.copyAttribute(accessibility.applicationElement(::getpid()), "AXWindows").code,
        kAXErrorCannotComplete);
  }

  server.resume();
  EXPECT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));
  EXPECT_EQ(windowsOfThisProcess(accessibility).code, kAXSuccess);
}

}  // namespace
}  // namespace zumi::x11test
