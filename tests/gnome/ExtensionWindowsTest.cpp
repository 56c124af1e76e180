// The shared accessibility over a window list shaped like the GNOME extension's, on a scripted
// layer; when that layer serves; the advice when the extension is not running.
#include "windows/LayerAccessibility.h"

#include <gtest/gtest.h>

#include <memory>

#include "FakeRunningApplication.h"
#include "backends/gnome/ExtensionAdvice.h"
#include "backends/gnome/GnomeDesktop.h"
#include "windows/LayerApplication.h"

namespace zumi {
namespace {

// A window layer whose list and answers the test sets, recording what was asked of it.
class ScriptedLayer final : public WindowLayer {
 public:
  // The list is returned even with a failing status, so the tests of a gone extension show that
  // the status decides, not an empty list.
  LayerWindows windows() override { return {status, list}; }
  // Records the request and leaves the list as it was: a test sees what was sent, and a minimised
  // window stays minimised until the test changes the list. With a failing status the request is
  // still recorded.
  LayerStatus activate(std::uint64_t window, double) override {
    requests.push_back("activate " + std::to_string(window));
    return status;
  }
  LayerStatus unminimize(std::uint64_t window, double) override {
    requests.push_back("unminimize " + std::to_string(window));
    return status;
  }
  void setChangeHandler(std::function<void()>) override {}
  bool waitForChange(double) override { return false; }
  // Whatever the failure, it is reported as unavailable, with the text the prompt test expects to
  // be passed on.
  LayerAvailability availability() override {
    if (status == LayerStatus::ok) return {};
    return {LayerStatus::unavailable, "the extension is off"};
  }

  LayerStatus status = LayerStatus::ok;
  std::vector<LayerWindow> list;
  std::vector<std::string> requests;
};

// Process 500 owns windows 30 and 32, with the window of process 600 between them. The app ids of
// the two processes differ only in case, so the tests that group windows rely on the pid. Only 30
// is active and only 32 is minimised.
const std::vector<LayerWindow> kWindows = {
    {.id = 30, .appId = "code", .pid = 500, .title = "front — alpha", .active = true},
    {.id = 31, .appId = "Code", .pid = 600, .title = "other process"},
    {.id = 32, .appId = "code", .pid = 500, .title = "back — beta", .minimized = true},
};

class ExtensionWindows : public ::testing::Test {
 protected:
  void SetUp() override { layer_.list = kWindows; }
  ScriptedLayer layer_;
  // Declared after layer_, because members are built in order of declaration and this one is
  // constructed from the layer.
  LayerAccessibility accessibility_{layer_};
};

TEST_F(ExtensionWindows, AnApplicationsWindowsAreThoseOfItsProcessTheFrontFirst) {
  const AXElement app = accessibility_.applicationElement(500);
  // Window 31 stands between these two in the list but belongs to process 600, so it must be left
  // out.
  EXPECT_EQ(accessibility_.copyAttribute(app, "AXWindows").value,
            AXValue(std::vector<AXElement>{LayerAccessibility::windowElement(30),
                                           LayerAccessibility::windowElement(32)}));
  EXPECT_EQ(accessibility_.copyAttribute(app, "AXFocusedWindow").value,
            AXValue(LayerAccessibility::windowElement(30)));
  // Process 600 has a window, but not an active one: the attribute is supported and has no value,
  // which is a different error from the unsupported AXRole below.
  const AXCopyResult unfocused =
      accessibility_.copyAttribute(accessibility_.applicationElement(600), "AXFocusedWindow");
  EXPECT_EQ(unfocused.code, kAXErrorNoValue);
  EXPECT_EQ(accessibility_.copyAttribute(app, "AXRole").code, kAXErrorAttributeUnsupported);
}

// Two errors are kept apart here: a window in the list asked for an attribute the layer cannot
// supply gives "unsupported", while window 99, which is not in the list, makes the element itself
// invalid.
TEST_F(ExtensionWindows, WindowAttributesAndTheirErrors) {
  struct Case {
    std::uint64_t window;
    std::string attribute;
    int code;
    AXValue value;
  } cases[] = {
      {32, "AXMinimized", kAXSuccess, true},
      {30, "AXMinimized", kAXSuccess, false},
      {30, "AXTitle", kAXSuccess, std::string("front — alpha")},
      {30, "AXPosition", kAXErrorAttributeUnsupported, {}},
      {99, "AXTitle", kAXErrorInvalidUIElement, {}},
  };
  for (const Case& c : cases) {
    const AXCopyResult result =
        accessibility_.copyAttribute(LayerAccessibility::windowElement(c.window), c.attribute);
    EXPECT_EQ(result.code, c.code) << c.window << " " << c.attribute;
    EXPECT_EQ(result.value, c.value) << c.window << " " << c.attribute;
  }
  EXPECT_EQ(accessibility_.copyAttribute({30, 99}, "AXTitle").code, kAXErrorInvalidUIElement);
}

TEST_F(ExtensionWindows, RestoresOnlyMinimisedWindowsAndRaisesThroughTheShell) {
  // Window 30 is not minimised, so this succeeds without asking the layer; that is why the
  // recorded requests below start with window 32.
  EXPECT_EQ(accessibility_.setMinimizedFalse(LayerAccessibility::windowElement(30)), kAXSuccess);
  EXPECT_EQ(accessibility_.setMinimizedFalse(LayerAccessibility::windowElement(32)), kAXSuccess);
  EXPECT_EQ(accessibility_.performRaise(LayerAccessibility::windowElement(32)), kAXSuccess);
  EXPECT_EQ(layer_.requests, (std::vector<std::string>{"unminimize 32", "activate 32"}));
  EXPECT_EQ(accessibility_.setMinimizedFalse(LayerAccessibility::windowElement(99)),
            kAXErrorInvalidUIElement);
}

TEST_F(ExtensionWindows, AGoneExtensionIsCannotCompleteAndUntrusted) {
  layer_.status = LayerStatus::unreachable;
  EXPECT_FALSE(accessibility_.isTrusted());
  // The layer still holds its windows here, so the error must come from the status: "cannot
  // complete", not "invalid element" or an empty list.
  EXPECT_EQ(accessibility_.copyAttribute(accessibility_.applicationElement(500), "AXWindows").code,
            kAXErrorCannotComplete);
  EXPECT_EQ(accessibility_.performRaise(LayerAccessibility::windowElement(30)),
            kAXErrorCannotComplete);
}

// A process as the process listing finds it: its windows are left to the layer.
std::shared_ptr<RunningApplication> editorProcess(int pid) {
  return std::make_shared<fake::FakeRunningApplication>(pid, "/usr/share/code");
}

TEST_F(ExtensionWindows, ApplicationsAreActiveHiddenAndActivatedThroughTheirWindows) {
  // The wrapped applications look at the layer when asked, not when wrapped: replacing layer_.list
  // further down changes the answers of the same apps.
  auto apps = withWindows({editorProcess(500), editorProcess(600)}, accessibility_);
  EXPECT_TRUE(apps[0]->isActive());
  // Window 32 is minimised but 30 is not, and one window that is not minimised is enough for the
  // application not to be hidden.
  EXPECT_FALSE(apps[0]->isHidden());
  EXPECT_TRUE(apps[0]->activate());  // it has the focus already: nothing is sent
  EXPECT_TRUE(layer_.requests.empty());
  EXPECT_FALSE(apps[1]->isActive());
  EXPECT_TRUE(apps[1]->activate());
  EXPECT_EQ(layer_.requests, (std::vector<std::string>{"activate 31"}));

  layer_.requests.clear();
  // Now the only window of process 500 is minimised, which makes the application hidden.
  layer_.list = {{.id = 32, .appId = "code", .pid = 500, .title = "b", .minimized = true}};
  EXPECT_TRUE(apps[0]->isHidden());
  EXPECT_TRUE(apps[0]->unhide());
  // One activation: the extension's Activate un-minimises the window before it brings it forward.
  EXPECT_EQ(layer_.requests, (std::vector<std::string>{"activate 32"}));
}

// The value is a colon-separated list whose entries must match whole: "ubuntu:GNOME" qualifies by
// its second entry, while "GNOME-Flashback" merely begins with the name. A null pointer, as getenv
// gives for an unset variable, counts as no desktop.
TEST(GnomeDesktop, NamedAmongTheCurrentDesktops) {
  EXPECT_TRUE(isGnomeDesktop("GNOME"));
  EXPECT_TRUE(isGnomeDesktop("ubuntu:GNOME"));
  EXPECT_TRUE(isGnomeDesktop("GNOME:GNOME-Classic"));
  EXPECT_FALSE(isGnomeDesktop("GNOME-Flashback:Unity"));
  EXPECT_FALSE(isGnomeDesktop("KDE"));
  EXPECT_FALSE(isGnomeDesktop(""));
  EXPECT_FALSE(isGnomeDesktop(nullptr));
}

// An answering extension is enough by itself, even with no desktop named. When it does not answer,
// both GNOME and a Wayland display are required, and an empty display name counts the same as
// none.
TEST(GnomeDesktop, TheExtensionsLayerServesWhileItAnswersAndOnGnomesWaylandAlways) {
  struct Case {
    bool answers;
    const char* desktop;
    const char* wayland;
    bool serves;
  } cases[] = {
      {true, "GNOME", "wayland-0", true},
      {true, "GNOME", nullptr, true},
      {true, nullptr, nullptr, true},
      // Without it, GNOME's Wayland session has no other way to the native windows.
      {false, "ubuntu:GNOME", "wayland-0", true},
      // GNOME on X11: EWMH sees everything.
      {false, "GNOME", nullptr, false},
      {false, "GNOME", "", false},
      // Another Wayland desktop has its own layers.
      {false, "KDE", "wayland-0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(extensionLayerServes(c.answers, c.desktop, c.wayland), c.serves)
        << c.answers << " " << (c.desktop ? c.desktop : "-") << " "
        << (c.wayland ? c.wayland : "-");
  }
}

// The extension gone (shell restarted, turned off): detection is not possible and says why, so
// asking for it can offer the extension; calls answer at once, and it serves again on return.
TEST_F(ExtensionWindows, WithoutTheExtensionDetectionIsUntrustedAndThePromptExplains) {
  layer_.status = LayerStatus::unreachable;
  std::vector<std::string> explained;
  accessibility_.setTrustExplainer([&](const std::string& text) { explained.push_back(text); });
  EXPECT_FALSE(accessibility_.isTrusted());
  accessibility_.promptForTrust();
  // Exactly one explanation: the isTrusted() call before the prompt must not produce one, and the
  // text is the one the layer's availability gives.
  EXPECT_EQ(explained, std::vector<std::string>{"the extension is off"});
  // Nothing is rebuilt or reset: the same accessibility object has to notice the new status by
  // itself.
  layer_.status = LayerStatus::ok;
  EXPECT_TRUE(accessibility_.isTrusted());
}

// The files matter when the shell reports no state: without them the extension is not installed,
// with them it is installed but not loaded. A state number outside the known ones, such as 99,
// also counts as not loaded. Both 3 and 4 count as failed.
TEST(ExtensionAdvice, StateFromWhatTheShellKnowsAndTheFiles) {
  struct Case {
    std::optional<int> shellState;
    bool files;
    ExtensionState state;
  } cases[] = {
      {std::nullopt, false, ExtensionState::notInstalled},
      {std::nullopt, true, ExtensionState::notLoaded},
      {99, true, ExtensionState::notLoaded},
      {1, true, ExtensionState::enabled},
      {2, true, ExtensionState::disabled},
      {6, true, ExtensionState::disabled},
      {3, true, ExtensionState::failed},
      {4, true, ExtensionState::failed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(extensionState(c.shellState, c.files), c.state)
        << (c.shellState ? *c.shellState : -1) << " " << c.files;
  }
}

// The advice is in Russian, so the checks look for fragments of it; changing the wording can break
// them even when the logic stays the same.
TEST(ExtensionAdvice, EnablesOnlyAnInstalledExtensionThatIsOffAndSaysWhenToLogInAgain) {
  for (const bool wayland : {true, false}) {
    const ExtensionAdvice off = extensionAdvice(ExtensionState::disabled, wayland);
    EXPECT_TRUE(off.enable);
    EXPECT_NE(off.text.find("включит"), std::string::npos);
    for (const ExtensionState state : {ExtensionState::notInstalled, ExtensionState::notLoaded,
                                       ExtensionState::failed, ExtensionState::enabled}) {
      EXPECT_FALSE(extensionAdvice(state, wayland).enable);
    }
    const std::string notLoaded = extensionAdvice(ExtensionState::notLoaded, wayland).text;
    EXPECT_NE(notLoaded.find("входа"), std::string::npos);
    // Alt+F2 can restart the shell in place only on X11, so the text must mention it exactly when
    // wayland is false. On Wayland the mention must be absent, and both sides are then false.
    EXPECT_EQ(notLoaded.find("Alt+F2") != std::string::npos, !wayland);
    EXPECT_NE(extensionAdvice(ExtensionState::notInstalled, wayland).text.find("apt install"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace zumi
