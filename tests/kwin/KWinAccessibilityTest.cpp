// Accessibility and running applications over the KWin layer, against a layer whose windows the
// test sets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/kwin/KWinAccessibility.h"
#include "backends/kwin/KWinApplications.h"

namespace zumi {
namespace {

// A window layer with the windows and status a test gives it; it records the requests.
class SetLayer final : public WindowLayer {
 public:
  // A status other than ok hides `shown` without clearing it, so a test can switch the status back
  // and forth.
  LayerWindows windows() override {
    if (status != LayerStatus::ok) return {.status = status, .windows = {}};
    return {.status = status, .windows = shown};
  }
  // Logs the request whatever the status, without looking the window up or changing `shown`. A
  // window un-minimised through here therefore stays minimised until the test edits it.
  LayerStatus activate(std::uint64_t window, double) override {
    requests.push_back("activate " + std::to_string(window));
    return status;
  }
  LayerStatus unminimize(std::uint64_t window, double) override {
    requests.push_back("unminimize " + std::to_string(window));
    return status;
  }
  // The handler is dropped: edits to `shown` or `status` take effect at the next query, with no
  // notice.
  void setChangeHandler(std::function<void()>) override {}
  bool waitForChange(double) override { return false; }
  LayerAvailability availability() override {
    return {status, status == LayerStatus::ok ? "" : "missing: KWin"};
  }

  LayerStatus status = LayerStatus::ok;
  std::vector<LayerWindow> shown;
  std::vector<std::string> requests;
};

// Answers false for hidden, active and the two actions, so a true result from the KWinApplication
// around it must come from the windows.
class Process final : public RunningApplication {
 public:
  explicit Process(int pid) : pid_(pid) {}
  bool isTerminated() override { return false; }
  std::optional<std::string> bundlePath() override { return "/usr/share/code"; }
  int pid() override { return pid_; }
  bool unhide() override { return false; }
  bool activate() override { return false; }
  bool isActive() override { return false; }
  bool isHidden() override { return false; }

 private:
  int pid_;
};

LayerWindow window(std::uint64_t id, int pid, std::string title, bool minimized = false,
                   bool active = false) {
  return {.id = id,
          .appId = "code",
          .pid = pid,
          .title = std::move(title),
          .minimized = minimized,
          .active = active};
}

class KWinAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Front to back: 7 belongs to another process and is active; 3 (minimised) and 5 belong to
    // process 41. Tests edit these by index, so the order matters.
    layer.shown = {window(7, 100, "other", false, true), window(3, 41, "alpha", true),
                   window(5, 41, "beta")};
  }
  AXCopyResult copy(const AXElement& element, const char* attribute) {
    return accessibility.copyAttribute(element, attribute);
  }

  SetLayer layer;
  // Holds on to the layer and makes `app`, so it must stay declared between the two: members are
  // initialised in declaration order.
  KWinAccessibility accessibility{layer};
  AXElement app = accessibility.applicationElement(41);
};

TEST_F(KWinAccessibilityTest, AnApplicationsWindowsAreThoseOfItsProcess) {
  const AXCopyResult windows = copy(app, "AXWindows");
  ASSERT_EQ(windows.code, kAXSuccess);
  EXPECT_EQ(
      std::get<std::vector<AXElement>>(windows.value),
      (std::vector{KWinAccessibility::windowElement(3), KWinAccessibility::windowElement(5)}));
  // The active window is another process's.
  EXPECT_EQ(copy(app, "AXFocusedWindow").code, kAXErrorNoValue);
  // Window 7 is still marked active as well; the focused window is chosen among those of process
  // 41.
  layer.shown[2].active = true;
  EXPECT_EQ(copy(app, "AXFocusedWindow").value, AXValue(KWinAccessibility::windowElement(5)));
  EXPECT_EQ(copy(app, "AXTitle").code, kAXErrorAttributeUnsupported);
  EXPECT_EQ(copy(accessibility.applicationElement(-1), "AXWindows").code, kAXErrorInvalidUIElement);
}

TEST_F(KWinAccessibilityTest, AWindowsAttributes) {
  const AXElement alpha = KWinAccessibility::windowElement(3);
  EXPECT_EQ(copy(alpha, "AXMinimized").value, AXValue(true));
  EXPECT_EQ(copy(alpha, "AXTitle").value, AXValue(std::string("alpha")));
  // The window exists but has no such attribute, which is a different code from the missing
  // windows 99 and 0 below.
  EXPECT_EQ(copy(alpha, "AXWindows").code, kAXErrorAttributeUnsupported);
  EXPECT_EQ(copy(KWinAccessibility::windowElement(99), "AXTitle").code, kAXErrorInvalidUIElement);
  EXPECT_EQ(copy(KWinAccessibility::windowElement(0), "AXTitle").code, kAXErrorInvalidUIElement);
}

TEST_F(KWinAccessibilityTest, ALayerThatCannotAnswerGivesThePlatformsCodes) {
  // Each layer status with the code expected from both an application and a window element, and
  // whether access counts as trusted.
  const struct {
    LayerStatus status;
    int code;
    bool trusted;
  } cases[] = {{LayerStatus::ok, kAXSuccess, true},
               {LayerStatus::unavailable, kAXErrorAPIDisabled, false},
               {LayerStatus::unreachable, kAXErrorCannotComplete, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    layer.status = c.status;
    EXPECT_EQ(copy(app, "AXWindows").code, c.code);
    EXPECT_EQ(copy(KWinAccessibility::windowElement(3), "AXMinimized").code, c.code);
    EXPECT_EQ(accessibility.isTrusted(), c.trusted);
  }
  // The loop leaves the status at unreachable, its last case, which the first prompt relies on.
  std::vector<std::string> explained;
  accessibility.setTrustExplainer([&](const std::string& text) { explained.push_back(text); });
  accessibility.promptForTrust();  // unreachable: says what is missing
  layer.status = LayerStatus::ok;
  accessibility.promptForTrust();  // nothing is missing
  EXPECT_EQ(explained, std::vector<std::string>{"missing: KWin"});
}

TEST_F(KWinAccessibilityTest, UnminimisesOnlyAMinimisedWindowAndRaisesOnRequest) {
  // Window 5 is not minimised, so this succeeds without a request; the log checked at the end
  // starts with window 3.
  EXPECT_EQ(accessibility.setMinimizedFalse(KWinAccessibility::windowElement(5)), kAXSuccess);
  EXPECT_EQ(accessibility.setMinimizedFalse(KWinAccessibility::windowElement(3)), kAXSuccess);
  EXPECT_EQ(accessibility.performRaise(KWinAccessibility::windowElement(3)), kAXSuccess);
  EXPECT_EQ(accessibility.setMinimizedFalse(KWinAccessibility::windowElement(99)),
            kAXErrorInvalidUIElement);
  // An application element is not a window, so it cannot be raised.
  EXPECT_EQ(accessibility.performRaise(app), kAXErrorInvalidUIElement);
  EXPECT_EQ(layer.requests, (std::vector<std::string>{"unminimize 3", "activate 3"}));
}

TEST_F(KWinAccessibilityTest, AnApplicationIsHiddenActiveAndActivatedByItsWindows) {
  // Process 41 owns alpha (`shown[1]`, minimised) and beta (`shown[2]`, not minimised).
  KWinApplication editor(std::make_shared<Process>(41), accessibility);
  EXPECT_FALSE(editor.isActive());
  EXPECT_FALSE(editor.isHidden());  // beta is not minimised
  // Not hidden, so there is nothing to do: success with no request.
  EXPECT_TRUE(editor.unhide());
  EXPECT_TRUE(layer.requests.empty());

  // Now both of its windows are minimised, which is what makes the application hidden.
  layer.shown[2].minimized = true;
  EXPECT_TRUE(editor.isHidden());
  // Every window minimised: the first (the front one) is un-minimised and raised.
  EXPECT_TRUE(editor.unhide());
  EXPECT_EQ(layer.requests, (std::vector<std::string>{"unminimize 3", "activate 3"}));

  // The layer only logs, so the result of those requests is set by hand: alpha restored and
  // active, window 7 no longer active.
  layer.requests.clear();
  layer.shown[1] = window(3, 41, "alpha", false, true);
  layer.shown[0].active = false;
  EXPECT_TRUE(editor.isActive());
  EXPECT_TRUE(editor.activate());  // active already: nothing asked
  EXPECT_TRUE(layer.requests.empty());

  // A process without windows is not hidden, although no window of it is visible, and there is
  // nothing to activate or unhide.
  KWinApplication windowless(std::make_shared<Process>(55), accessibility);
  EXPECT_FALSE(windowless.activate());
  EXPECT_FALSE(windowless.unhide());
  EXPECT_FALSE(windowless.isHidden());
}

}  // namespace
}  // namespace zumi
