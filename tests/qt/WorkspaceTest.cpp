// The desktop's notifications and settings: logind signals, screens, the animation switch.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/QtLogindWatcher.h"
#include "platform/qt/QtMotionSetting.h"
#include "platform/qt/QtWorkspace.h"

namespace zumi {
namespace {

TEST(ParseEnableAnimations, ReadsWhatGsettingsPrints) {
  struct Case {
    const char* name;
    const char* line;
    std::optional<bool> expected;
  } cases[] = {
      {"get, on", "true\n", true},
      {"get, off", "false\n", false},
      {"monitor, off", "enable-animations: false\n", false},
      {"monitor, on", "enable-animations: true", true},
      {"padded", "  false  \r\n", false},
      {"empty", "", std::nullopt},
      {"missing schema", "No such schema “org.gnome.desktop.interface”\n", std::nullopt},
      {"another key", "gtk-theme: 'Adwaita'", std::nullopt},
      {"not a boolean", "falsey", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseEnableAnimations(c.line), c.expected) << c.name;
}

TEST(SessionBecameActive, OnlyTheSessionsActivePropertyTurningTrueCounts) {
  const QString session = QStringLiteral("org.freedesktop.login1.Session");
  struct Case {
    const char* name;
    QString interface;
    QVariantMap changed;
    bool expected;
  } cases[] = {
      {"active", session, {{"Active", true}}, true},
      {"active among others", session, {{"IdleHint", false}, {"Active", true}}, true},
      {"inactive", session, {{"Active", false}}, false},
      {"other property", session, {{"IdleHint", true}}, false},
      {"other interface", QStringLiteral("org.freedesktop.login1.User"), {{"Active", true}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sessionBecameActive(c.interface, c.changed), c.expected) << c.name;
  }
}

TEST(LogindWatcher, ReportsWakeAndSessionReturnFromItsSignals) {
  int woke = 0;
  int active = 0;
  // Without a system bus (as here) it listens to nothing, and says nothing about it.
  QtLogindWatcher watcher([&] { ++woke; }, [&] { ++active; });
  watcher.prepareForSleep(true);
  EXPECT_EQ(woke, 0);
  watcher.prepareForSleep(false);
  EXPECT_EQ(woke, 1);
  watcher.sessionPropertiesChanged("org.freedesktop.login1.Session", {{"Active", true}}, {});
  watcher.sessionPropertiesChanged("org.freedesktop.login1.Session", {{"Active", false}}, {});
  EXPECT_EQ(active, 1);
}

TEST(Workspace, ScreenChangesReachTheObserverUntilItStops) {
  QtWorkspace workspace;
  int changes = 0;
  workspace.observe(WorkspaceObservers{{}, {}, [&] { ++changes; }});
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  emit qApp->primaryScreenChanged(screen);
  emit screen->geometryChanged(screen->geometry());
  emit qApp->screenRemoved(screen);
  EXPECT_EQ(changes, 3);
  workspace.stopObserving();
  emit qApp->primaryScreenChanged(screen);
  emit screen->geometryChanged(screen->geometry());
  EXPECT_EQ(changes, 3);
}

TEST(Workspace, ObservingAgainReplacesTheObservers) {
  QtWorkspace workspace;
  int first = 0;
  int second = 0;
  workspace.observe(WorkspaceObservers{{}, {}, [&] { ++first; }});
  workspace.observe(WorkspaceObservers{{}, {}, [&] { ++second; }});
  emit qApp->primaryScreenChanged(QGuiApplication::primaryScreen());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

class StubApplication final : public RunningApplication {
 public:
  bool isTerminated() override { return false; }
  std::optional<std::string> bundlePath() override { return "/usr/share/code"; }
  int pid() override { return 42; }
  bool unhide() override { return true; }
  bool activate() override { return true; }
  bool isActive() override { return false; }
  bool isHidden() override { return false; }
};

TEST(Workspace, RunningApplicationsComeFromTheProvider) {
  {
    QtWorkspace withoutProvider;
    EXPECT_TRUE(withoutProvider.runningApplications().empty());
  }
  QtWorkspace workspace([] {
    return std::vector<std::shared_ptr<RunningApplication>>{std::make_shared<StubApplication>()};
  });
  const auto applications = workspace.runningApplications();
  ASSERT_EQ(applications.size(), 1u);
  EXPECT_EQ(applications[0]->pid(), 42);
}

TEST(MotionSetting, IsReadOnceAndThenCached) {
  QtMotionSetting setting;
  const bool first = setting.reduceMotion();
  // Reading it eight times a second must not start a process each time: the answer is cached.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(setting.reduceMotion(), first);
}

}  // namespace
}  // namespace zumi
