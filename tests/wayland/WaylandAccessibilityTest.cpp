// Tests of the Wayland window layer, under the accessibility the controller speaks, against a
// compositor double: the editor's toplevels, focus, minimise and restore, raising, closed
// windows, a compositor that stalls or goes away, and reads that send nothing.
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <thread>

#include "FakeCompositor.h"
#include "FakeRunningApplication.h"
#include "TempDir.h"
#include "backends/wayland/WaylandDesktop.h"
#include "windows/LayerAccessibility.h"
#include "windows/LayerApplication.h"

namespace zumi::wltest {
namespace {

constexpr int kEditorPid = 4242;
constexpr int kOtherPid = 4343;

// The editor runs as "code"; another process as "foot".
std::optional<std::string> nameOf(int pid) {
  if (pid == kEditorPid) return "code";
  if (pid == kOtherPid) return "foot";
  return std::nullopt;
}

// Asks until `condition` holds or a generous time has passed; events arrive asynchronously.
template <class Condition>
bool eventually(Condition condition) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class WaylandLayer : public ::testing::Test {
 protected:
  std::string socket() const { return directory.file("wayland-test"); }

  std::vector<AXElement> windows(int pid = kEditorPid) {
    const AXCopyResult result =
        accessibility.copyAttribute(accessibility.applicationElement(pid), "AXWindows");
    EXPECT_EQ(result.code, kAXSuccess);
    const auto* list = std::get_if<std::vector<AXElement>>(&result.value);
    return list == nullptr ? std::vector<AXElement>{} : *list;
  }
  std::vector<std::string> titles(int pid = kEditorPid) {
    std::vector<std::string> result;
    for (const AXElement& window : windows(pid)) result.push_back(title(window));
    return result;
  }
  std::string title(const AXElement& window) {
    const AXCopyResult result = accessibility.copyAttribute(window, "AXTitle");
    const auto* text = std::get_if<std::string>(&result.value);
    return text == nullptr ? "<" + std::to_string(result.code) + ">" : *text;
  }
  std::optional<bool> minimized(const AXElement& window) {
    const AXCopyResult result = accessibility.copyAttribute(window, "AXMinimized");
    const auto* flag = std::get_if<bool>(&result.value);
    return flag == nullptr ? std::nullopt : std::optional<bool>(*flag);
  }
  AXCopyResult focused() {
    return accessibility.copyAttribute(accessibility.applicationElement(kEditorPid),
                                       "AXFocusedWindow");
  }
  AXElement windowTitled(const std::string& wanted) {
    for (const AXElement& window : windows()) {
      if (title(window) == wanted) return window;
    }
    ADD_FAILURE() << "no window titled " << wanted;
    return {};
  }

  fake::TempDir directory;
  std::unique_ptr<FakeCompositor> compositor = std::make_unique<FakeCompositor>(socket());
  WaylandDesktop desktop{socket()};
  LayerAccessibility accessibility{desktop, nameOf};
};

TEST_F(WaylandLayer, TrustedWhenTheCompositorOffersTheManager) {
  ASSERT_TRUE(compositor->listening());
  EXPECT_TRUE(accessibility.isTrusted());
  EXPECT_EQ(desktop.managerVersion(), 3u);
}

TEST(WaylandTrust, UntrustedWithoutManagerOrCompositor) {
  fake::TempDir directory;
  FakeCompositor bare(directory.file("bare"), CompositorOptions{.offerManager = false});
  ASSERT_TRUE(bare.listening());
  WaylandDesktop bareDesktop(directory.file("bare"));
  LayerAccessibility withoutManager(bareDesktop, nameOf);
  EXPECT_FALSE(withoutManager.isTrusted());
  const AXElement application = withoutManager.applicationElement(kEditorPid);
  EXPECT_EQ(withoutManager.copyAttribute(application, "AXWindows").code, kAXErrorAPIDisabled);

  WaylandDesktop nobodysDesktop(directory.file("nobody-listens"));
  LayerAccessibility nobody(nobodysDesktop, nameOf);
  EXPECT_FALSE(nobody.isTrusted());
  EXPECT_EQ(nobody.copyAttribute(application, "AXWindows").code, kAXErrorAPIDisabled);
}

TEST(WaylandTrust, AnOlderManagerIsBoundAtItsOwnVersion) {
  fake::TempDir directory;
  FakeCompositor older(directory.file("older"), CompositorOptions{.managerVersion = 2});
  older.add("file.txt — alpha", "code", {});
  WaylandDesktop desktop(directory.file("older"));
  LayerAccessibility accessibility(desktop, nameOf);
  EXPECT_TRUE(accessibility.isTrusted());
  EXPECT_EQ(desktop.managerVersion(), 2u);
  const AXCopyResult windows =
      accessibility.copyAttribute(accessibility.applicationElement(kEditorPid), "AXWindows");
  EXPECT_EQ(std::get<std::vector<AXElement>>(windows.value).size(), 1u);
}

TEST_F(WaylandLayer, TheEditorsWindowsAreTheToplevelsOfItsAppId) {
  compositor->add("file.txt — alpha", "code", {});
  compositor->add("~ — foot", "foot", {kActivated});
  compositor->add("file.txt — beta", "Code", {kMinimized});
  compositor->add("file.txt — gamma", "code-url-handler", {});
  compositor->add("untitled", "code-oss", {});
  EXPECT_EQ(titles(),
            (std::vector<std::string>{"file.txt — alpha", "file.txt — beta", "file.txt — gamma"}));
  EXPECT_EQ(titles(kOtherPid), std::vector<std::string>{"~ — foot"});
  EXPECT_TRUE(titles(7).empty());  // a process whose name is unknown has no windows

  EXPECT_EQ(minimized(windowTitled("file.txt — beta")), true);
  EXPECT_EQ(minimized(windowTitled("file.txt — alpha")), false);
  // Another application's window is active: the editor has no focused window.
  EXPECT_EQ(focused().code, kAXErrorNoValue);
}

TEST_F(WaylandLayer, TitlesAndFocusFollowTheCompositor) {
  const int alpha = compositor->add("file.txt — alpha", "code", {});
  const int beta = compositor->add("file.txt — beta", "code", {kActivated});
  EXPECT_EQ(focused().value, AXValue(windowTitled("file.txt — beta")));
  const AXElement alphaWindow = windowTitled("file.txt — alpha");

  compositor->setStates(beta, {});
  compositor->setStates(alpha, {kActivated});
  compositor->setTitle(alpha, "other.txt — alpha");
  EXPECT_TRUE(eventually([&] { return focused().value == AXValue(alphaWindow); }));
  EXPECT_EQ(title(alphaWindow), "other.txt — alpha");
  // The most recently activated window comes first.
  EXPECT_EQ(windows().front(), alphaWindow);
}

TEST_F(WaylandLayer, MinimiseAndRestore) {
  compositor->add("file.txt — alpha", "code", {kActivated});
  const int beta = compositor->add("file.txt — beta", "code", {kMinimized});
  const AXElement window = windowTitled("file.txt — beta");
  ASSERT_EQ(minimized(window), true);

  EXPECT_EQ(accessibility.setMinimizedFalse(window), kAXSuccess);
  EXPECT_TRUE(eventually([&] { return minimized(window) == false; }));
  EXPECT_EQ(accessibility.performRaise(window), kAXSuccess);
  EXPECT_TRUE(eventually([&] { return focused().value == AXValue(window); }));
  EXPECT_EQ(compositor->states(beta), std::vector<std::uint32_t>{kActivated});
  EXPECT_EQ(compositor->requests(), (std::vector<std::string>{"unset_minimized file.txt — beta",
                                                              "activate file.txt — beta"}));

  // A window that is not minimised gets no un-minimising request.
  EXPECT_EQ(accessibility.setMinimizedFalse(window), kAXSuccess);
  EXPECT_EQ(compositor->requests().size(), 2u);
}

TEST_F(WaylandLayer, ClosedWindowsAndForeignElementsAreInvalid) {
  const int alpha = compositor->add("file.txt — alpha", "code", {kMinimized});
  const AXElement window = windowTitled("file.txt — alpha");
  compositor->close(alpha);
  EXPECT_TRUE(eventually([&] { return windows().empty(); }));
  EXPECT_EQ(accessibility.copyAttribute(window, "AXTitle").code, kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.copyAttribute(window, "AXMinimized").code, kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.setMinimizedFalse(window), kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.performRaise(window), kAXErrorInvalidUIElement);
  EXPECT_TRUE(compositor->requests().empty());

  const AXElement application = accessibility.applicationElement(kEditorPid);
  EXPECT_EQ(accessibility.copyAttribute({}, "AXWindows").code, kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.performRaise(application), kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.copyAttribute(application, "AXRole").code, kAXErrorAttributeUnsupported);
  EXPECT_EQ(accessibility.copyAttribute(LayerAccessibility::windowElement(1), "AXWindows").code,
            kAXErrorAttributeUnsupported);
}

TEST_F(WaylandLayer, AStalledCompositorCannotCompleteAndAVanishedOneIsFoundAgain) {
  compositor->add("file.txt — alpha", "code", {});
  ASSERT_EQ(windows().size(), 1u);
  const AXElement application = accessibility.applicationElement(kEditorPid);
  accessibility.setMessagingTimeout(application, 0.05);
  const AXElement window = windows().front();
  accessibility.setMessagingTimeout(window, 0.05);
  compositor->freeze(true);
  // Reads come from the table the events keep, so they do not ask the compositor; the first
  // request, which waits for its confirmation, finds it stalled, and from then on reads ask it.
  EXPECT_EQ(accessibility.performRaise(window), kAXErrorCannotComplete);
  EXPECT_EQ(accessibility.copyAttribute(application, "AXWindows").code, kAXErrorCannotComplete);
  compositor->freeze(false);
  EXPECT_TRUE(eventually(
      [&] { return accessibility.copyAttribute(application, "AXWindows").code == kAXSuccess; }));

  compositor.reset();
  const int gone = accessibility.copyAttribute(application, "AXWindows").code;
  EXPECT_TRUE(gone == kAXErrorCannotComplete || gone == kAXErrorAPIDisabled) << gone;
  EXPECT_FALSE(accessibility.isTrusted());

  compositor = std::make_unique<FakeCompositor>(socket());
  compositor->add("file.txt — beta", "code", {});
  // Found again once the back-off since the last attempt has passed.
  EXPECT_TRUE(eventually([&] { return accessibility.isTrusted(); }));
  accessibility.setMessagingTimeout(application, 0);
  EXPECT_EQ(titles(), std::vector<std::string>{"file.txt — beta"});
}

TEST_F(WaylandLayer, RequestsTheCompositorIgnoresLeaveTheStateAsItIs) {
  FakeCompositor stubborn(directory.file("stubborn"), CompositorOptions{.honourRequests = false});
  stubborn.add("file.txt — alpha", "code", {kMinimized});
  WaylandDesktop stubbornDesktop(directory.file("stubborn"));
  LayerAccessibility layer(stubbornDesktop, nameOf);
  const AXCopyResult listed =
      layer.copyAttribute(layer.applicationElement(kEditorPid), "AXWindows");
  const AXElement window = std::get<std::vector<AXElement>>(listed.value).at(0);
  EXPECT_EQ(layer.setMinimizedFalse(window), kAXSuccess);
  EXPECT_TRUE(eventually([&] { return stubborn.requests().size() == 1; }));
  EXPECT_EQ(std::get<bool>(layer.copyAttribute(window, "AXMinimized").value), true);
}

// The layer's table is kept by the compositor's events: reads in which nothing changed send
// nothing, not even a round trip's sync, and a change shows without one.
TEST_F(WaylandLayer, ReadsInWhichNothingChangedSendNothing) {
  const int alpha = compositor->add("file.txt — alpha", "code", {kActivated});
  compositor->add("file.txt — beta", "code", {});
  const auto everyRead = [this] {
    EXPECT_TRUE(accessibility.isTrusted());
    EXPECT_EQ(titles().size(), 2u);
    EXPECT_EQ(minimized(windowTitled("file.txt — alpha")), false);
    EXPECT_EQ(focused().code, kAXSuccess);
  };
  everyRead();
  const std::size_t before = compositor->requestCount();
  for (int tick = 0; tick < 5; ++tick) everyRead();
  EXPECT_EQ(compositor->requestCount(), before);

  compositor->setStates(alpha, {kMinimized});
  EXPECT_TRUE(eventually([&] { return minimized(windowTitled("file.txt — alpha")) == true; }));
  EXPECT_EQ(compositor->requestCount(), before);
}

// Without an event loop the layer is woken through its descriptor: it becomes readable when the
// compositor sends, and reading what arrived updates the table and calls the change handler.
TEST_F(WaylandLayer, TheDescriptorWakesTheLoopAndTheHandlerHearsOfChanges) {
  int descriptor = -1;
  int changes = 0;
  desktop.setDescriptorHandler([&](int fd) { descriptor = fd; });
  desktop.setChangeHandler([&] { ++changes; });
  ASSERT_TRUE(accessibility.isTrusted());
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(descriptor, desktop.fd());

  const int changesBefore = changes;
  compositor->add("file.txt — alpha", "code", {});
  pollfd readable{descriptor, POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 2000), 1);
  desktop.readEvents();
  EXPECT_GT(changes, changesBefore);
  EXPECT_EQ(titles(), std::vector<std::string>{"file.txt — alpha"});

  // Waiting for a change returns when one comes, and says when none came.
  compositor->add("file.txt — beta", "code", {});
  EXPECT_TRUE(desktop.waitForChange(2.0));
  EXPECT_FALSE(desktop.waitForChange(0.05));

  compositor.reset();
  // A compositor that goes away closes the descriptor.
  EXPECT_TRUE(eventually([&] {
    desktop.readEvents();
    return descriptor == -1;
  }));
}

// The running editor: hidden when all its windows are minimised; unhiding and activating
// restore and activate its most recent window.
TEST_F(WaylandLayer, RunningApplicationOverTheToplevels) {
  auto process = std::make_shared<fake::FakeRunningApplication>(kEditorPid, "/opt/code");
  const auto applications = withWindows({process}, accessibility);
  ASSERT_EQ(applications.size(), 1u);
  RunningApplication& editor = *applications.front();
  EXPECT_EQ(editor.pid(), kEditorPid);
  EXPECT_EQ(editor.bundlePath(), "/opt/code");

  EXPECT_FALSE(editor.isHidden());  // no windows yet
  EXPECT_FALSE(editor.unhide());
  EXPECT_FALSE(editor.activate());

  compositor->add("~ — foot", "foot", {kActivated});
  const int alpha = compositor->add("file.txt — alpha", "code", {kMinimized});
  const int beta = compositor->add("file.txt — beta", "code", {kMinimized});
  EXPECT_TRUE(eventually([&] { return editor.isHidden(); }));
  EXPECT_FALSE(editor.isActive());

  EXPECT_TRUE(editor.unhide());
  EXPECT_TRUE(eventually([&] { return editor.isActive(); }));
  EXPECT_FALSE(editor.isHidden());
  // Neither was ever activated, so the first announced one is chosen.
  EXPECT_EQ(compositor->states(alpha), std::vector<std::uint32_t>{kActivated});
  EXPECT_EQ(compositor->states(beta), std::vector<std::uint32_t>{kMinimized});

  // Already active: activating sends nothing more.
  const std::size_t sent = compositor->requests().size();
  EXPECT_TRUE(editor.activate());
  EXPECT_EQ(compositor->requests().size(), sent);

  process->terminated = true;
  EXPECT_TRUE(editor.isTerminated());
  EXPECT_FALSE(editor.isActive());
  EXPECT_FALSE(editor.activate());
}

}  // namespace
}  // namespace zumi::wltest
