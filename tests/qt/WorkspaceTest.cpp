// The desktop's notifications and settings: logind signals, screens, the animation switch.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <QGuiApplication>
#include <QScreen>

#include "TempDir.h"
#include "backends/qt/QtLogindWatcher.h"
#include "backends/qt/QtMotionSetting.h"
#include "backends/qt/QtWorkspace.h"

namespace zumi {
namespace {

// Checks the Qt backends by calling their slots or emitting Qt's own signals by hand, then looking
// at counters that the callbacks raise, so no real sleep, session switch or screen change has to
// happen. The animation tests go through real GSettings instead: a second client writes the key,
// and the setting under test has to notice. Observers and followed settings share one pattern:
// changes arrive after observe or follow, and no longer after stopObserving or stop.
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
  // The signal's flag is true just before the machine sleeps and false once it is awake again, so
  // the first call must not count as a wake.
  watcher.prepareForSleep(true);
  EXPECT_EQ(woke, 0);
  watcher.prepareForSleep(false);
  EXPECT_EQ(woke, 1);
  // The arguments are those of a PropertiesChanged signal: interface, changed values, invalidated
  // names. Of the two calls only the one turning Active true counts, which leaves the total at 1.
  watcher.sessionPropertiesChanged("org.freedesktop.login1.Session", {{"Active", true}}, {});
  watcher.sessionPropertiesChanged("org.freedesktop.login1.Session", {{"Active", false}}, {});
  EXPECT_EQ(active, 1);
}

TEST(Workspace, ScreenChangesReachTheObserverUntilItStops) {
  QtWorkspace workspace;
  int changes = 0;
  // Just the third observer is set, since this test raises nothing but screen signals.
  workspace.observe(WorkspaceObservers{{}, {}, [&] { ++changes; }});
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  emit qApp->primaryScreenChanged(screen);
  emit screen->geometryChanged(screen->geometry());
  emit qApp->screenRemoved(screen);
  EXPECT_EQ(changes, 3);
  workspace.stopObserving();
  // The two signals come from different objects, the application and the screen, so both
  // connections have to be gone for the count to stay at 3.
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
  // A single signal tells replacing from adding: if the first observer were still connected, its
  // counter would be 1 here.
  emit qApp->primaryScreenChanged(QGuiApplication::primaryScreen());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// Gives fixed answers; the test reads the pid, 42, to recognise the object the provider made.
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
  std::vector<bool> asked;
  // The lambda keeps a reference to the list, which is declared before the workspace and therefore
  // outlives it.
  QtWorkspace workspace([&asked](bool afresh) {
    asked.push_back(afresh);
    return std::vector<std::shared_ptr<RunningApplication>>{std::make_shared<StubApplication>()};
  });
  const auto applications = workspace.runningApplications();
  ASSERT_EQ(applications.size(), 1u);
  EXPECT_EQ(applications[0]->pid(), 42);
  EXPECT_EQ(workspace.runningApplicationsAfresh().size(), 1u);
  // The plain query passes false and the afresh one true. Two entries also show that the provider
  // ran once per query and not during construction.
  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
}

// Another client of the same settings, as the desktop's settings panel would be.
class DesktopSettings {
 public:
  // GLib aborts the process when this schema is not installed, so the test using this class needs
  // it on the machine.
  DesktopSettings() : settings_(g_settings_new("org.gnome.desktop.interface")) {}
  ~DesktopSettings() {
    // Puts the key back to its default so that a written value does not leak into later tests; it
    // needs the object, so it comes before the unref.
    g_settings_reset(settings_, "enable-animations");
    g_object_unref(settings_);
  }
  void animations(bool enabled) {
    g_settings_set_boolean(settings_, "enable-animations", enabled);
    // Change notifications are delivered through the event loop; without this turn a following
    // setting would still hold the old value when the caller reads it.
    QCoreApplication::processEvents();
  }

 private:
  GSettings* settings_;
};

TEST(MotionSetting, FollowsTheDesktopsAnimationSwitchUntilItStops) {
  DesktopSettings desktop;
  desktop.animations(false);
  QtMotionSetting setting;
  EXPECT_TRUE(setting.reduceMotion());  // read before following
  setting.follow();
  desktop.animations(true);
  EXPECT_FALSE(setting.reduceMotion());
  desktop.animations(false);
  EXPECT_TRUE(setting.reduceMotion());
  setting.stop();
  desktop.animations(true);
  // The switch now says animations are on, which would read as false; true is the last value seen
  // before stop.
  EXPECT_TRUE(setting.reduceMotion());
}

// A schema directory holding `schemas` (gschema XML), compiled; empty without any.
class SchemaDirectory {
 public:
  explicit SchemaDirectory(const std::string& schemas) {
    if (schemas.empty()) return;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the compiler reads the file.
    std::ofstream(directory_.file("test.gschema.xml")) << schemas;
    const std::string compile = "glib-compile-schemas '" + directory_.path() + "'";
    // A constructor cannot use the fatal ASSERT macros, so a failed compile is recorded and the
    // test goes on.
    EXPECT_EQ(std::system(compile.c_str()), 0) << compile;
  }
  const std::string& path() const { return directory_.path(); }

 private:
  fake::TempDir directory_;
};

// GLib aborts on a missing schema or key, so the setting has to look before it reads, both at
// construction and in follow. The second case has a key of the right name, set to false, under
// another schema id; it must not be taken for the desktop's.
TEST(MotionSetting, WithoutTheSchemaOrItsKeyMotionIsNotReduced) {
  struct Case {
    const char* name;
    const char* schemas;
  } cases[] = {
      {"no schemas at all", ""},
      {"another schema",
       R"(<schemalist><schema id="org.example.other" path="/org/example/other/">
            <key name="enable-animations" type="b"><default>false</default></key>
          </schema></schemalist>)"},
      {"the schema without the key",
       R"(<schemalist><schema id="org.gnome.desktop.interface"
                              path="/org/gnome/desktop/interface/">
            <key name="gtk-theme" type="s"><default>'Adwaita'</default></key>
          </schema></schemalist>)"},
  };
  for (const Case& c : cases) {
    const SchemaDirectory schemas(c.schemas);
    QtMotionSetting setting(schemas.path());
    EXPECT_FALSE(setting.reduceMotion()) << c.name;
    setting.follow();
    EXPECT_FALSE(setting.reduceMotion()) << c.name;
    setting.stop();
  }
}

// The counterpart of the test above: the key's default of false comes from the given directory and
// reads as reduced motion, so the directory really is consulted.
TEST(MotionSetting, AnInstalledSchemaInItsOwnDirectoryIsRead) {
  const SchemaDirectory schemas(
      R"(<schemalist><schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
           <key name="enable-animations" type="b"><default>false</default></key>
         </schema></schemalist>)");
  QtMotionSetting setting(schemas.path());
  EXPECT_TRUE(setting.reduceMotion());
}

}  // namespace
}  // namespace zumi
