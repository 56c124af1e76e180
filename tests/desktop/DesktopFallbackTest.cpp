// The desktop's assembly following the GNOME Shell extension while the program runs: the strip
// in the top bar and the extension's window layer while it answers, the program's own strip
// window and EWMH while it does not; and a stopped session bus holds up nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <memory>
#include <string>

#include "DesktopTestBus.h"
#include "FakeGnomeShell.h"
#include "backends/posix/PosixFiles.h"
#include "desktop/DesktopPlatform.h"
#include "windows/LayerAccessibility.h"

namespace zumi {
namespace {

using test::FakeGnomeShell;

// Runs the event loop until `done` holds or a few seconds passed.
template <typename Predicate>
bool settle(Predicate done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

// The program's own strip windows on screen.
long ownStripsShown() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::count_if(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->isVisible(); });
}

long count(const std::vector<std::string>& calls, const std::string& call) {
  return std::count(calls.begin(), calls.end(), call);
}

// What the layer in use says is missing; the extension's layer names the extension.
std::string missing(Platform& services) {
  return dynamic_cast<LayerAccessibility&>(services.accessibility)
      .layer()
      .availability()
      .explanation;
}

// Trust after the layer was replaced: the first check says no, so that window bindings made
// through the old layer are let go; the answer of the second.
bool trustedAfterSwitch(Platform& services) {
  EXPECT_FALSE(services.accessibility.isTrusted()) << "the bindings of the old layer let go";
  return services.accessibility.isTrusted();
}

const std::string kExtensionMissing = "Расширение Zumistrip для GNOME Shell не запущено.";
constexpr const char* kShown = "ShowStrip 80x24";  // 80 points in a 32-pixel bar at scale 1

class DesktopFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_.setWindows({{.id = 7, .appId = "code", .pid = 4100, .title = "a — alpha"}}, false);
    shell_.appear();
  }

  // The strip as the controller makes it, showing one label.
  std::unique_ptr<StatusItem> strip(Platform& services) {
    std::unique_ptr<StatusItem> item = services.statusBar.create("zumi.catalog.project-strip");
    item->setLength(80);
    item->button()->setTitle(Title{.runs = {TextRun{.text = "alpha"}}});
    return item;
  }

  PosixFiles files_;
  FakeGnomeShell shell_;
};

TEST_F(DesktopFallback, TheStripAndTheLayerLeaveWithTheExtensionAndComeBackWithIt) {
  DesktopPlatform platform(files_);
  Platform services = platform.services();
  std::unique_ptr<StatusItem> item = strip(services);
  ASSERT_TRUE(settle([&] { return count(shell_.stripCalls(), kShown) == 1; }))
      << "the strip in the top bar";
  EXPECT_EQ(ownStripsShown(), 0);
  EXPECT_TRUE(trustedAfterSwitch(services));
  ASSERT_TRUE(settle([&] { return item->button()->window().has_value(); }));
  EXPECT_EQ(item->button()->window()->frame, (Rect{900, 4, 80, 24}));

  // The extension turned off, or the shell restarting: the program's own window shows the same
  // strip at once, and EWMH (here without any display: untrusted) is the layer.
  shell_.disappear();
  ASSERT_TRUE(settle([&] { return ownStripsShown() == 1; })) << "the strip in its own window";
  EXPECT_FALSE(trustedAfterSwitch(services));
  EXPECT_NE(missing(services), kExtensionMissing);
  EXPECT_NE(missing(services), "");
  EXPECT_TRUE(item->isVisible());
  item->button()->setTitle(Title{.runs = {TextRun{.text = "beta"}}});  // drawn in the window

  // Back: into the bar again, with what the strip shows now.
  shell_.appear();
  ASSERT_TRUE(settle([&] { return count(shell_.stripCalls(), kShown) == 2; }))
      << "the strip back in the top bar";
  EXPECT_EQ(ownStripsShown(), 0);
  EXPECT_TRUE(trustedAfterSwitch(services));
  const LayerWindows windows =
      dynamic_cast<LayerAccessibility&>(services.accessibility).layer().windows();
  ASSERT_EQ(windows.windows.size(), 1U);
  EXPECT_EQ(windows.windows[0].title, "a — alpha");

  // Removing the strip takes it out of the bar.
  services.statusBar.remove(std::move(item));
  EXPECT_TRUE(settle([&] { return count(shell_.stripCalls(), "HideStrip") == 1; }));
}

TEST_F(DesktopFallback, AStoppedSessionBusHoldsUpNoStartAndTheExtensionIsTakenUpOnceItAnswers) {
  ASSERT_GT(test::sessionBusProcess, 0);
  const auto bus = static_cast<pid_t>(test::sessionBusProcess);
  const long shownBefore = count(shell_.stripCalls(), kShown);
  ASSERT_EQ(::kill(bus, SIGSTOP), 0);
  // Anything waiting for the bus ends the test program here.
  ::alarm(5);
  auto platform = std::make_unique<DesktopPlatform>(files_);
  Platform services = platform->services();
  std::unique_ptr<StatusItem> item = strip(services);
  EXPECT_FALSE(services.accessibility.isTrusted());
  settle([] { return false; }, 1000);
  item->button()->setTitle(Title{.runs = {TextRun{.text = "beta"}}});
  EXPECT_EQ(ownStripsShown(), 1);
  ::alarm(0);

  ASSERT_EQ(::kill(bus, SIGCONT), 0);
  EXPECT_TRUE(settle([&] { return count(shell_.stripCalls(), kShown) == shownBefore + 1; }))
      << "the strip in the top bar once the bus answers";
  EXPECT_EQ(ownStripsShown(), 0);
  EXPECT_TRUE(trustedAfterSwitch(services));
}

}  // namespace
}  // namespace zumi
