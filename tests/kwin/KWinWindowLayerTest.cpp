// The KWin window layer against a KWin stand-in on a private session bus: loading and unloading
// the script, the reported windows, requests, and who may report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <memory>

#include "FakeKWin.h"
#include "FakeRunningApplication.h"
#include "backends/kwin/KWinScriptText.h"
#include "backends/kwin/KWinWindowLayer.h"
#include "windows/LayerAccessibility.h"
#include "windows/LayerApplication.h"

namespace zumi {
namespace {

// Runs the event loop until `done` holds or two seconds passed.
template <class Predicate>
bool within(Predicate done) {
  QDeadlineTimer deadline(2000);
  // The layer does its work in this thread's event loop, so waiting must keep processing events.
  // The condition is tested before the deadline, so one that already holds returns at once without
  // processing any.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The active window, beta, is listed second on purpose: the layer is expected to serve it first.
const QString kTwoWindows = R"([
  {"id": "{a}", "appId": "code", "pid": 41, "title": "alpha", "minimized": true, "active": false,
   "desktop": 0},
  {"id": "{b}", "appId": "code", "pid": 41, "title": "beta", "minimized": false, "active": true,
   "desktop": 1}])";

class KWinWindowLayerTest : public ::testing::Test {
 protected:
  // KWin is on the bus before any layer starts. Tests without KWin must not use this fixture.
  void SetUp() override { ASSERT_TRUE(kwin_.appear()); }

  // A layer whose script KWin has loaded and started.
  std::unique_ptr<KWinWindowLayer> startedLayer() {
    // start() returns before KWin has been asked anything, hence the wait for the "start" call.
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    auto layer = std::make_unique<KWinWindowLayer>();
    EXPECT_TRUE(layer->start());
    EXPECT_TRUE(within([&] { return kwin_.calls().contains("start"); }));
    return layer;
  }

  // The layer gives windows numbers of its own, so tests look them up by title. 0 means not found,
  // and the layer answers noWindow for it.
  std::uint64_t numberOf(KWinWindowLayer& layer, const std::string& title) {
    for (const LayerWindow& window : layer.windows().windows)
      if (window.title == title) return window.id;
    return 0;
  }

  // Outlives the layers, which are local to the test bodies, so it is still there to receive their
  // unload call.
  FakeKWin kwin_;
};

TEST_F(KWinWindowLayerTest, LoadsItsOwnScriptFromAPrivateDirectoryAndUnloadsItAtTheEnd) {
  auto layer = startedLayer();
  const QStringList calls = kwin_.calls();
  ASSERT_EQ(calls.size(), 2);
  // The path is the middle part; the size check below also fails if it contains a space.
  const QStringList load = calls[0].split(' ');
  ASSERT_EQ(load.size(), 3);
  EXPECT_EQ(load[0], "load");
  EXPECT_EQ(load[2], "zumistrip-windows");
  EXPECT_EQ(kwin_.loadedText().toStdString(), kwinScriptText());
  const QString path = load[1];
  struct stat directory {};
  ASSERT_EQ(stat(QFileInfo(path).absolutePath().toLocal8Bit().constData(), &directory), 0);
  // The low nine bits are the permissions: full access for the owner, none for others.
  EXPECT_EQ(directory.st_mode & 0777, 0700u);
  EXPECT_EQ(directory.st_uid, getuid());

  // No waiting follows: by the time the destructor returns, the unload must have reached KWin and
  // the file and its directory must be gone.
  layer.reset();
  EXPECT_EQ(kwin_.calls().last(), "unload zumistrip-windows");
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
}

TEST_F(KWinWindowLayerTest, ServesTheReportedWindowsAndSaysWhenTheyChange) {
  auto layer = startedLayer();
  // A started script is not enough; until its first report the layer counts as unreachable.
  EXPECT_EQ(layer->windows().status, LayerStatus::unreachable);  // nothing reported yet
  EXPECT_EQ(layer->availability().status, LayerStatus::unreachable);
  int changes = 0;
  layer->setChangeHandler([&] { ++changes; });

  kwin_.report(kTwoWindows);
  ASSERT_TRUE(within([&] { return changes == 1; }));
  const LayerWindows shown = layer->windows();
  EXPECT_EQ(shown.status, LayerStatus::ok);
  ASSERT_EQ(shown.windows.size(), 2u);
  EXPECT_EQ(shown.windows[0].title, "beta");  // the active one first
  EXPECT_EQ(shown.windows[1].pid, 41);
  EXPECT_TRUE(shown.windows[1].minimized);
  EXPECT_EQ(layer->availability().status, LayerStatus::ok);
  EXPECT_TRUE(layer->availability().explanation.empty());

  kwin_.report(kTwoWindows);  // the same again: no change
  // Leaves out appId, pid and desktop, which must not make the report invalid.
  kwin_.report(R"([{"id": "{a}", "title": "alpha", "minimized": false, "active": true}])");
  ASSERT_TRUE(layer->waitForChange(2.0));
  // Three reports but two changes, since the repeated one does not count.
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(layer->windows().windows.size(), 1u);
  EXPECT_FALSE(layer->windows().windows[0].minimized);
  EXPECT_FALSE(layer->waitForChange(0.1));
}

TEST_F(KWinWindowLayerTest, PassesRequestsToTheScriptInTurn) {
  auto layer = startedLayer();
  kwin_.report(kTwoWindows);
  ASSERT_TRUE(within([&] { return layer->windows().status == LayerStatus::ok; }));
  // Requests name windows by the layer's numbers, while the script receives its own ids, "{a}" and
  // "{b}".
  const std::uint64_t alpha = numberOf(*layer, "alpha");
  const std::uint64_t beta = numberOf(*layer, "beta");

  // Asked before the script waits: kept until it asks.
  EXPECT_EQ(layer->unminimize(alpha, 0.2), LayerStatus::ok);
  // Both requests are accepted with no script waiting. Each nextRequest then takes one, oldest
  // first.
  EXPECT_EQ(layer->activate(beta, 0.2), LayerStatus::ok);
  kwin_.askForRequest();
  ASSERT_TRUE(within([&] { return kwin_.requests().size() == 1; }));
  EXPECT_EQ(kwin_.requests()[0], "unminimize {a}");
  kwin_.askForRequest();
  ASSERT_TRUE(within([&] { return kwin_.requests().size() == 2; }));
  EXPECT_EQ(kwin_.requests()[1], "activate {b}");

  // The script waits first: answered at once.
  kwin_.askForRequest();
  // Gives the layer a chance to receive the poll before activate() is called.
  QCoreApplication::processEvents();
  EXPECT_TRUE(within([&] { return layer->activate(alpha, 0.2) == LayerStatus::ok; }));
  ASSERT_TRUE(within([&] { return kwin_.requests().size() == 3; }));
  EXPECT_EQ(kwin_.requests()[2], "activate {a}");

  // The sum is larger than either number, so it names neither window.
  EXPECT_EQ(layer->activate(alpha + beta + 100, 0.2), LayerStatus::noWindow);
  EXPECT_EQ(layer->unminimize(0, 0.2), LayerStatus::noWindow);
}

TEST_F(KWinWindowLayerTest, HeedsOnlyKWin) {
  auto layer = startedLayer();
  kwin_.report(kTwoWindows);
  ASSERT_TRUE(within([&] { return layer->windows().windows.size() == 2; }));

  // A second connection has its own unique bus name, so the layer can tell it from the owner of
  // org.kde.KWin.
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
  QDBusMessage call = QDBusMessage::createMethodCall(kKWinWindowsService, kKWinWindowsPath,
                                                     kKWinWindowsInterface, "report");
  // An empty list: if it were heeded, both windows would disappear.
  call << QString("[]");
  other.asyncCall(call);
  QDBusMessage poll = QDBusMessage::createMethodCall(kKWinWindowsService, kKWinWindowsPath,
                                                     kKWinWindowsInterface, "nextRequest");
  QDBusPendingCall pending = other.asyncCall(poll);
  // Also runs the event loop, so the stranger's two calls are handled during this wait.
  EXPECT_FALSE(layer->waitForChange(0.3));
  EXPECT_EQ(layer->windows().windows.size(), 2u);
  // The stranger's poll was answered empty at once and gets no request.
  ASSERT_TRUE(within([&] { return pending.isFinished(); }));
  // Made after the stranger's poll: if that poll had been kept waiting, this request would be its
  // answer.
  EXPECT_EQ(layer->activate(numberOf(*layer, "beta"), 0.2), LayerStatus::ok);
  const QDBusMessage answer = pending.reply();
  // Either form of an empty answer will do: no arguments at all, or an empty first one.
  EXPECT_TRUE(answer.arguments().isEmpty() || answer.arguments()[0].toString().isEmpty());
  QDBusConnection::disconnectFromBus("other");
}

TEST_F(KWinWindowLayerTest, ReplacesAScriptOfTheSameNameLeftByAnEarlierRun) {
  kwin_.refuseLoads(1);
  auto layer = std::make_unique<KWinWindowLayer>();
  ASSERT_TRUE(layer->start());
  ASSERT_TRUE(within([&] { return kwin_.calls().contains("start"); }));
  const QStringList calls = kwin_.calls();
  // One refusal gives load (-1), unload, load (3), start.
  ASSERT_EQ(calls.size(), 4);
  EXPECT_TRUE(calls[0].startsWith("load "));
  EXPECT_EQ(calls[1], "unload zumistrip-windows");
  EXPECT_TRUE(calls[2].startsWith("load "));
  EXPECT_EQ(calls[3], "start");
}

TEST_F(KWinWindowLayerTest, GivesUpWhenKWinKeepsRefusing) {
  // A sixth load would succeed, so the missing "start" below shows that the layer stopped before
  // getting that far.
  kwin_.refuseLoads(5);
  auto layer = std::make_unique<KWinWindowLayer>();
  ASSERT_TRUE(layer->start());
  ASSERT_TRUE(within([&] { return layer->availability().status == LayerStatus::unavailable; }));
  EXPECT_FALSE(kwin_.calls().contains("start"));
  EXPECT_NE(layer->availability().explanation.find("KWin"), std::string::npos);
}

TEST_F(KWinWindowLayerTest, LoadsTheScriptAgainWhenKWinComesBack) {
  auto layer = startedLayer();
  kwin_.report(kTwoWindows);
  ASSERT_TRUE(within([&] { return layer->windows().status == LayerStatus::ok; }));
  kwin_.disappear();
  ASSERT_TRUE(within([&] { return layer->windows().status == LayerStatus::unavailable; }));
  // With KWin gone, the answer is unreachable rather than noWindow, whatever the number.
  EXPECT_EQ(layer->activate(1, 0.2), LayerStatus::unreachable);
  ASSERT_TRUE(kwin_.appear("fake-kwin-again"));
  ASSERT_TRUE(within([&] { return kwin_.calls().count("start") == 2; }));
  // The script loaded anew has to report before the layer is ok again.
  kwin_.report(kTwoWindows);
  EXPECT_TRUE(within([&] { return layer->windows().status == LayerStatus::ok; }));
}

TEST_F(KWinWindowLayerTest, ServesWhenKWinRunsTheScriptAndNotWhenItRefuses) {
  int servingChanges = 0;
  auto layer = startedLayer();
  // Installed after the start, so the counts below cover just the first report (1) and KWin's
  // departure (2).
  layer->setServingHandler([&] { ++servingChanges; });
  EXPECT_FALSE(layer->serves());  // nothing reported yet
  kwin_.report(kTwoWindows);
  EXPECT_TRUE(within([&] { return layer->serves(); }));
  EXPECT_EQ(servingChanges, 1);
  kwin_.disappear();
  EXPECT_TRUE(within([&] { return !layer->serves(); }));
  EXPECT_EQ(servingChanges, 2);

  // Set before KWin returns, so that the first load already meets a refusal. The count is shared
  // by the layer above, which loads again when KWin comes back, and by `refused`.
  kwin_.refuseLoads(5);
  ASSERT_TRUE(kwin_.appear("fake-kwin-refusing"));
  KWinWindowLayer refused;
  ASSERT_TRUE(refused.start());
  ASSERT_TRUE(within([&] { return refused.availability().status == LayerStatus::unavailable; }));
  EXPECT_FALSE(refused.serves());
}

TEST_F(KWinWindowLayerTest, TheAccessibilityAndApplicationsOverItSeeAProcesssWindows) {
  auto layer = startedLayer();
  LayerAccessibility accessibility(*layer);
  kwin_.report(kTwoWindows);
  ASSERT_TRUE(within([&] { return layer->windows().status == LayerStatus::ok; }));
  const std::uint64_t alpha = numberOf(*layer, "alpha");
  const std::uint64_t beta = numberOf(*layer, "beta");
  const AXElement editor = accessibility.applicationElement(41);
  // Beta comes first because it is active, although it was reported second.
  EXPECT_EQ(accessibility.copyAttribute(editor, "AXWindows").value,
            AXValue(std::vector{LayerAccessibility::windowElement(beta),
                                LayerAccessibility::windowElement(alpha)}));
  EXPECT_EQ(accessibility.copyAttribute(editor, "AXFocusedWindow").value,
            AXValue(LayerAccessibility::windowElement(beta)));
  // A process without windows gives an empty list as its value.
  EXPECT_EQ(accessibility.copyAttribute(accessibility.applicationElement(42), "AXWindows").value,
            AXValue(std::vector<AXElement>{}));

  auto applications = withWindows(
      {std::make_shared<fake::FakeRunningApplication>(41, "/usr/share/code")}, accessibility);
  ASSERT_EQ(applications.size(), 1u);
  EXPECT_TRUE(applications[0]->isActive());
  EXPECT_FALSE(applications[0]->isHidden());

  // Every window minimised: the front one is brought forward through the script.
  kwin_.report(R"([
    {"id": "{b}", "appId": "code", "pid": 41, "title": "beta", "minimized": true},
    {"id": "{a}", "appId": "code", "pid": 41, "title": "alpha", "minimized": true}])");
  ASSERT_TRUE(within([&] { return applications[0]->isHidden(); }));
  EXPECT_FALSE(applications[0]->isActive());
  // The script is already waiting when unhide() makes its request.
  kwin_.askForRequest();
  EXPECT_TRUE(applications[0]->unhide());
  ASSERT_TRUE(within([&] { return kwin_.requests().size() == 1; }));
  // One poll gets one request, so this was the first one made: no separate unminimize came before
  // the activate.
  EXPECT_EQ(kwin_.requests()[0], "activate {b}");
}

TEST(KWinWindowLayerAlone, WithoutKWinSaysWhatIsMissing) {
  EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered("org.kde.KWin"));
  KWinWindowLayer layer;
  // Succeeds even without KWin; its absence shows up later in the status.
  ASSERT_TRUE(layer.start());
  // The bus is connected in the background: until it says who is there, KWin is not missing yet.
  EXPECT_EQ(layer.availability().status, LayerStatus::unreachable);
  ASSERT_TRUE(within([&] { return layer.availability().status != LayerStatus::unreachable; }));
  const LayerAvailability availability = layer.availability();
  EXPECT_EQ(availability.status, LayerStatus::unavailable);
  EXPECT_NE(availability.explanation.find("KWin"), std::string::npos);
  EXPECT_EQ(layer.windows().status, LayerStatus::unavailable);
  EXPECT_TRUE(layer.windows().windows.empty());
  EXPECT_FALSE(layer.serves());
}

}  // namespace
}  // namespace zumi

int main(int argc, char** argv) {
  // Must exist before the tests run and outlast them: the bus connections and within() need its
  // event loop, and FakeKWin's destructor asks it for the main thread.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
