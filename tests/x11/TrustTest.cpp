// Tests of trust on X11: an X server with an EWMH window manager.
//
// Without a manager nothing is queried; a server that goes away is reported, never crashed on, and
// found again when it returns.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Children.h"
#include "TempDir.h"
#include "XServer.h"
#include "backends/x11/EwmhDesktop.h"
#include "windows/LayerAccessibility.h"

namespace zumi::x11test {
namespace {

TEST(X11Trust, TrustedOnTheDisplayWithOpenbox) {
  EwmhDesktop desktop;
  LayerAccessibility accessibility(desktop);
  EXPECT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));
}

class OwnServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  static AXCopyResult windowsOfThisProcess(LayerAccessibility& accessibility) {
    const AXElement application = accessibility.applicationElement(::getpid());
    accessibility.setMessagingTimeout(application, kPatientTimeoutSec);
    return accessibility.copyAttribute(application, "AXWindows");
  }

  static int raiseSomeWindow(LayerAccessibility& accessibility) {
    const AXElement window = LayerAccessibility::windowElement(1);
    accessibility.setMessagingTimeout(window, kPatientTimeoutSec);
    return accessibility.performRaise(window);
  }

  fake::TempDir work;
  XServer server{work.path()};
};

TEST_F(OwnServer, TrustedOnlyWhileAWindowManagerRuns) {
  EwmhDesktop desktop(server.display());
  LayerAccessibility accessibility(desktop);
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
  EwmhDesktop desktop(server.display());
  LayerAccessibility accessibility(desktop);
  ASSERT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));

  server.stop();
  EXPECT_FALSE(accessibility.isTrusted());
  EXPECT_EQ(windowsOfThisProcess(accessibility).code, kAXErrorCannotComplete);
  EXPECT_EQ(raiseSomeWindow(accessibility), kAXErrorCannotComplete);
  EXPECT_EQ(accessibility.copyAttribute(LayerAccessibility::windowElement(1), "AXTitle").code,
            kAXErrorCannotComplete);
  EXPECT_FALSE(accessibility.isTrusted());

  ASSERT_TRUE(server.start());
  ASSERT_TRUE(server.startWindowManager()) << server.managerOutput();
  EXPECT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));
  EXPECT_EQ(windowsOfThisProcess(accessibility).code, kAXSuccess);
}

TEST_F(OwnServer, ServerThatStopsAnsweringTimesOutAndIsFoundAgain) {
  ASSERT_TRUE(server.startWindowManager()) << server.managerOutput();
  EwmhDesktop desktop(server.display());
  LayerAccessibility accessibility(desktop);
  ASSERT_TRUE(waitUntil([&] { return accessibility.isTrusted(); }));

  server.pause();
  // The layer's table is kept by events, so reads do not ask the server; the first request that
  // must wait for it (raising needs the server's time) finds it stalled. From then on each call
  // asks it and ends by its timeout; after a few the connection is given up, and opening a new
  // one waits on a helper thread, not in the call.
  EXPECT_EQ(raiseSomeWindow(accessibility), kAXErrorCannotComplete);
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
