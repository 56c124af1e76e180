// Tests of running applications from /proc with the stand-in VS Code.
//
// Its main process is found by its install directory, helper and Node.js processes are not; active,
// hidden, unhide and activate follow its windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "Children.h"
#include "FakeCodeDesktop.h"
#include "TestWindow.h"
#include "backends/linux/ProcRunningApplications.h"
#include "backends/posix/PosixBundles.h"
#include "windows/LayerApplication.h"

namespace zumi::x11test {
namespace {

// The instance's element has the patient messaging timeout (FakeCodeDesktop), which bounds the
// running application's calls too.
class RunningApplications : public FakeCodeDesktop {
 protected:
  // The listed applications whose bundle is the stand-in's install directory.
  std::vector<std::shared_ptr<RunningApplication>> ofFakeCode() {
    // bundlePath() is compared as plain text, so the install directory is first made absolute with
    // its symbolic links resolved; canonical() throws if the directory does not exist.
    const std::string install = std::filesystem::canonical(code.installDirectory()).string();
    std::vector<std::shared_ptr<RunningApplication>> found;
    for (const auto& application : withWindows(runningApplications(bundles), accessibility)) {
      if (application->bundlePath() == install) found.push_back(application);
    }
    return found;
  }

  // Picks by pid because ofFakeCode() can list other processes of the same install, such as the
  // "--idle" one in the last test. Null when the instance is not listed, so callers assert before
  // use.
  std::shared_ptr<RunningApplication> instance() {
    for (const auto& application : ofFakeCode()) {
      if (application->pid() == code.pid()) return application;
    }
    return nullptr;
  }

  PosixBundles bundles;
};

TEST_F(RunningApplications, FindsOnlyTheMainProcessByItsInstallDirectory) {
  // Both extra processes start before the listing, so a count of one shows that they are left out:
  // the first is marked by its argument, the second by its environment. A plain "--idle" process
  // is listed, as the last test relies on.
  ASSERT_GT(code.startOther({"--type=utility"}), 0);
  ASSERT_GT(code.startOther({"--idle"}, {"ELECTRON_RUN_AS_NODE=1"}), 0);
  const auto applications = ofFakeCode();
  ASSERT_EQ(applications.size(), 1U);
  EXPECT_EQ(applications[0]->pid(), code.pid());
  EXPECT_FALSE(applications[0]->isTerminated());

  // The object listed before the stop is asked again, so it must notice the exit without a new
  // listing.
  code.stop();
  EXPECT_TRUE(applications[0]->isTerminated());
}

TEST_F(RunningApplications, HiddenWhenEveryWindowIsMinimisedUntilUnhidden) {
  const auto application = instance();
  ASSERT_NE(application, nullptr);
  EXPECT_TRUE(waitUntil([&] { return application->isActive(); }));
  EXPECT_FALSE(application->isHidden());

  ASSERT_TRUE(minimize(alpha));
  ASSERT_TRUE(waitUntil([this] { return minimized(alpha) == true; }));
  // Asked only after alpha reads as minimised; earlier, the answer could be false merely because
  // the change had not arrived.
  EXPECT_FALSE(application->isHidden());
  ASSERT_TRUE(minimize(beta));
  ASSERT_TRUE(waitUntil([&] { return application->isHidden(); }));

  EXPECT_TRUE(application->unhide());
  EXPECT_TRUE(waitUntil([&] { return !application->isHidden() && application->isActive(); }));
}

TEST_F(RunningApplications, ActivateTakesTheFocusBackFromAnotherWindow) {
  const auto application = instance();
  ASSERT_NE(application, nullptr);
  // Its _NET_WM_PID names the test process, so focus on it counts for a different pid than the
  // instance's. The raise is retried because the window becomes an element only once it is
  // managed.
  TestWindow other("another application", std::nullopt);
  const AXElement otherElement = LayerAccessibility::windowElement(other.id());
  ASSERT_TRUE(waitUntil([&] { return accessibility.performRaise(otherElement) == kAXSuccess; }));
  // Without this wait, the final isActive() could pass on the focus held before the raise.
  ASSERT_TRUE(waitUntil([&] { return !application->isActive(); }));

  EXPECT_TRUE(application->activate());
  EXPECT_TRUE(waitUntil([&] { return application->isActive(); }));
}

TEST_F(RunningApplications, ProcessWithoutWindowsIsNeitherActivatedNorUnhidden) {
  const int idle = code.startOther({"--idle"});
  ASSERT_GT(idle, 0);
  std::shared_ptr<RunningApplication> windowless;
  for (const auto& application : ofFakeCode()) {
    if (application->pid() == idle) windowless = application;
  }
  ASSERT_NE(windowless, nullptr);
  // The timeout belongs to an element, so this second process needs its own.
  accessibility.setMessagingTimeout(accessibility.applicationElement(idle), kPatientTimeoutSec);
  EXPECT_FALSE(windowless->activate());
  EXPECT_FALSE(windowless->unhide());
  EXPECT_FALSE(windowless->isActive());
  EXPECT_FALSE(windowless->isHidden());
}

}  // namespace
}  // namespace zumi::x11test
