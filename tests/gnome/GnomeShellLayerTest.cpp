// The window layer over the GNOME Shell extension, against a stand-in extension on a private bus.
#include "backends/gnome/GnomeShellLayer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <memory>

#include "FakeGnomeShell.h"

namespace zumi {
namespace {

using test::FakeGnomeShell;
using test::FakeWindow;

// Runs the event loop until `done` holds or a few seconds passed.
template <typename Predicate>
bool settle(Predicate done) {
  // Three seconds is the limit for a failing condition only; a condition that already holds
  // returns without running the event loop.
  QDeadlineTimer deadline(3000);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Asks once more, since the last round of events may have fulfilled the condition just as the
  // deadline passed.
  return done();
}

// Covers both forms of each field the layer converts: a focused window with a pid, and a minimised
// one whose pid 0 has to come out as no pid at all.
const std::vector<FakeWindow> kTwoWindows = {
    {.id = 7, .appId = "code", .pid = 4100, .title = "a.ts — alpha", .focused = true},
    {.id = 9, .appId = "Code", .pid = 0, .title = "beta", .minimized = true},
};

class GnomeShellLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_ = std::make_unique<FakeGnomeShell>();
    // The windows are set silently and before the name is taken, so the layer finds them complete
    // and no WindowsChanged is waiting when a test begins.
    shell_->setWindows(kTwoWindows, false);
    shell_->appear();
    layer_ = std::make_unique<GnomeShellLayer>();
    // Attached before the extension is found, so finding it already counts: every test starts with
    // presenceChanges_ at 1.
    layer_->setPresenceHandler([this] { ++presenceChanges_; });
    // The bus is connected in the background; the extension is found once it answers.
    ASSERT_TRUE(settle([this] { return layer_->present(); }));
    // Attached only after the extension was found, so that changes_ starts at 0 and counts what
    // the test itself causes.
    layer_->setChangeHandler([this] { ++changes_; });
  }

  std::unique_ptr<FakeGnomeShell> shell_;
  std::unique_ptr<GnomeShellLayer> layer_;
  int changes_ = 0;
  int presenceChanges_ = 0;
};

TEST_F(GnomeShellLayerTest, ListsTheWindowsOnceUntilTheExtensionSaysTheyChanged) {
  ASSERT_TRUE(layer_->present());
  EXPECT_EQ(layer_->availability().status, LayerStatus::ok);
  const LayerWindows first = layer_->windows();
  ASSERT_EQ(first.status, LayerStatus::ok);
  const std::vector<LayerWindow> expected = {
      {.id = 7, .appId = "code", .pid = 4100, .title = "a.ts — alpha", .active = true},
      {.id = 9, .appId = "Code", .pid = std::nullopt, .title = "beta", .minimized = true},
  };
  EXPECT_EQ(first.windows, expected);
  // Asking again while nothing changed is answered from the table.
  EXPECT_EQ(layer_->windows().windows, expected);
  EXPECT_EQ(shell_->listCalls(), 1);

  // Announced by default. The signal has to reach the layer before windows() is asked again, or
  // the old table would still be the answer; hence the wait for changes_.
  shell_->setWindows({{.id = 9, .appId = "code", .pid = 4100, .title = "beta"}});
  ASSERT_TRUE(settle([&] { return changes_ == 1; }));
  const LayerWindows after = layer_->windows();
  EXPECT_EQ(after.windows,
            (std::vector<LayerWindow>{{.id = 9, .appId = "code", .pid = 4100, .title = "beta"}}));
  EXPECT_EQ(shell_->listCalls(), 2);
}

TEST_F(GnomeShellLayerTest, SendsActivationAndRestorationOnlyForListedWindows) {
  EXPECT_EQ(layer_->activate(7, 0.2), LayerStatus::ok);
  EXPECT_EQ(layer_->unminimize(9, 0.2), LayerStatus::ok);
  // Window 8 is not in the list, so the layer refuses it itself; the shell's record below holds
  // the other two requests only.
  EXPECT_EQ(layer_->activate(8, 0.2), LayerStatus::noWindow);
  const std::vector<std::string> expected = {"Activate 7", "Unminimize 9"};
  // An ok from the layer is not taken as proof that the shell has recorded the request, so the
  // test waits for both.
  EXPECT_TRUE(settle([&] { return shell_->requests().size() == 2; }));
  EXPECT_EQ(shell_->requests(), expected);
}

TEST_F(GnomeShellLayerTest, GivesUpWhenTheExtensionLeavesAndTakesItUpWhenItReturns) {
  // Fills the table first, so that unreachable after the departure shows that the remembered
  // windows are no longer handed out.
  ASSERT_EQ(layer_->windows().windows.size(), 2U);
  shell_->disappear();
  ASSERT_TRUE(settle([&] { return !layer_->present(); }));
  EXPECT_GE(changes_, 1);
  EXPECT_EQ(layer_->windows().status, LayerStatus::unreachable);
  EXPECT_EQ(layer_->activate(7, 0.2), LayerStatus::unreachable);
  const LayerAvailability gone = layer_->availability();
  EXPECT_EQ(gone.status, LayerStatus::unavailable);
  EXPECT_FALSE(gone.explanation.empty());
  const int callsWhileGone = shell_->listCalls();

  // One change for being found in SetUp and one for leaving; the return below makes it three.
  EXPECT_EQ(presenceChanges_, 2);
  shell_->appear();
  ASSERT_TRUE(settle([&] { return layer_->present(); }));
  EXPECT_EQ(presenceChanges_, 3);
  EXPECT_EQ(layer_->availability().status, LayerStatus::ok);
  EXPECT_EQ(layer_->windows().windows.size(), 2U);
  // Exactly one new listing: the table from before the departure is not reused, although the
  // windows are the same.
  EXPECT_EQ(shell_->listCalls(), callsWhileGone + 1);
}

TEST_F(GnomeShellLayerTest, AReplyOfAnotherShapeIsUnreachableNotAnEmptyList) {
  shell_->answerMalformed();
  EXPECT_EQ(layer_->windows().status, LayerStatus::unreachable);
}

TEST_F(GnomeShellLayerTest, WaitForChangeReturnsOnTheSignalOrAfterTheTimeout) {
  // SetUp announced nothing, so no signal is pending and the wait runs into its timeout.
  EXPECT_FALSE(layer_->waitForChange(0.1));
  shell_->setWindows({});
  // There is no settle() in between: waitForChange has to take in the signal by itself.
  EXPECT_TRUE(layer_->waitForChange(3.0));
  EXPECT_TRUE(layer_->windows().windows.empty());
}

TEST(GnomeShellLayerAbsent, WithoutTheExtensionEveryCallAnswersAtOnce) {
  GnomeShellLayer layer;
  EXPECT_FALSE(layer.present());
  EXPECT_EQ(layer.windows().status, LayerStatus::unreachable);
  EXPECT_EQ(layer.unminimize(1, 0.2), LayerStatus::unreachable);
  EXPECT_EQ(layer.availability().status, LayerStatus::unavailable);
  EXPECT_FALSE(layer.waitForChange(0.05));
}

}  // namespace
}  // namespace zumi
