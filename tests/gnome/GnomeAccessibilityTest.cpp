// Accessibility over the GNOME extension's window list, on a scripted layer; the extension-first
// choice; the advice when the extension is not running.
#include "backends/gnome/GnomeAccessibility.h"

#include <gtest/gtest.h>

#include <memory>

#include "backends/gnome/ExtensionAdvice.h"
#include "backends/gnome/ExtensionFirstAccessibility.h"
#include "backends/gnome/GnomeApplications.h"

namespace zumi {
namespace {

// A window layer whose list and answers the test sets, recording what was asked of it.
class ScriptedLayer final : public WindowLayer {
 public:
  // Hands out the list together with the status, even a failing one. A test that sets only
  // `status` to unreachable still gets the filled list from here, so a correct refusal has to come
  // from checking the status first.
  LayerWindows windows() override { return {status, list}; }
  // Takes any id and records the request before answering with `status`. A request for a window
  // that does not exist would therefore succeed here and show up in `requests`; finding out that
  // an id is unknown is left to the code under test.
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
  // Folds every failing status into unavailable, so setting `status` to unreachable makes
  // windows() answer unreachable and this answer unavailable, the same pair the real layer gives
  // when its extension has left the bus.
  LayerAvailability availability() override {
    return {status == LayerStatus::ok ? LayerStatus::ok : LayerStatus::unavailable, ""};
  }

  // The tests change these between calls to play a shell that comes, goes or rearranges its
  // windows; the code built on the layer sees the new values at its next call.
  LayerStatus status = LayerStatus::ok;
  std::vector<LayerWindow> list;
  std::vector<std::string> requests;
};

// An accessibility that answers everything with one code and records the calls.
class RecordingAccessibility final : public Accessibility {
 public:
  bool isTrusted() override { return trusted; }
  void promptForTrust() override { calls.push_back("prompt"); }
  // The kind 1 marks an element as made by the fallback. The tests below tell by it which of the
  // two accessibilities produced an element for the same pid.
  AXElement applicationElement(int pid) override { return {static_cast<std::uint64_t>(pid), 1}; }
  void setMessagingTimeout(const AXElement&, double) override {}
  // Answers kAXErrorNoValue, which cannot be mistaken for the success the extension gives for
  // "AXWindows", and leaves a trace in `calls` that proves the call arrived here.
  AXCopyResult copyAttribute(const AXElement&, const std::string& attribute) override {
    calls.push_back("copy " + attribute);
    return {kAXErrorNoValue, {}};
  }
  int setMinimizedFalse(const AXElement&) override { return kAXErrorFailure; }
  int performRaise(const AXElement&) override {
    calls.push_back("raise");
    return kAXSuccess;
  }
  bool equal(const AXElement& a, const AXElement& b) override { return a == b; }

  bool trusted = true;
  std::vector<std::string> calls;
};

// Windows 30 and 32 share pid 500 with 31 of pid 600 between them, and the appIds of the two
// processes differ only in case. Grouping by position or by a case-blind appId would give wrong
// answers; only the pid separates them. Window 30 alone has the focus, and 32 alone is minimised.
const std::vector<LayerWindow> kWindows = {
    {.id = 30, .appId = "code", .pid = 500, .title = "front — alpha", .active = true},
    {.id = 31, .appId = "Code", .pid = 600, .title = "other process"},
    {.id = 32, .appId = "code", .pid = 500, .title = "back — beta", .minimized = true},
};

class GnomeAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override { layer_.list = kWindows; }
  ScriptedLayer layer_;
  // Works on layer_ itself and not on a copy, so layer_ has to stay declared above it: it is then
  // constructed first and destroyed last.
  GnomeAccessibility accessibility_{layer_};
};

TEST_F(GnomeAccessibilityTest, AnApplicationsWindowsAreThoseOfItsProcessTheFrontFirst) {
  const AXElement app = accessibility_.applicationElement(500);
  // Of the three windows, 30 and 32 have pid 500 and 31 is left out. A minimised window still
  // belongs to the list.
  EXPECT_EQ(accessibility_.copyAttribute(app, "AXWindows").value,
            AXValue(std::vector<AXElement>{GnomeAccessibility::windowElement(30),
                                           GnomeAccessibility::windowElement(32)}));
  EXPECT_EQ(accessibility_.copyAttribute(app, "AXFocusedWindow").value,
            AXValue(GnomeAccessibility::windowElement(30)));
  // Pid 600 does have a window, 31, but it is not active. That is reported as a missing value,
  // which callers can tell from the unsupported attribute checked next and from a failed
  // connection.
  const AXCopyResult unfocused =
      accessibility_.copyAttribute(accessibility_.applicationElement(600), "AXFocusedWindow");
  EXPECT_EQ(unfocused.code, kAXErrorNoValue);
  EXPECT_EQ(accessibility_.copyAttribute(app, "AXRole").code, kAXErrorAttributeUnsupported);
}

TEST_F(GnomeAccessibilityTest, WindowAttributesAndTheirErrors) {
  // The last two rows separate the two kinds of refusal: window 30 exists but has no "AXPosition",
  // while window 99 is not in the list, so even a supported attribute is invalid for it. On an
  // error the value stays empty.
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
        accessibility_.copyAttribute(GnomeAccessibility::windowElement(c.window), c.attribute);
    EXPECT_EQ(result.code, c.code) << c.window << " " << c.attribute;
    EXPECT_EQ(result.value, c.value) << c.window << " " << c.attribute;
  }
  // Id 30 is in the list, so it is the kind 99 that makes this element invalid. An id must not be
  // looked up before the kind has been checked.
  EXPECT_EQ(accessibility_.copyAttribute({30, 99}, "AXTitle").code, kAXErrorInvalidUIElement);
}

TEST_F(GnomeAccessibilityTest, RestoresOnlyMinimisedWindowsAndRaisesThroughTheShell) {
  // Window 30 is not minimised, so this succeeds without asking the shell for anything; the
  // recorded requests below begin with window 32.
  EXPECT_EQ(accessibility_.setMinimizedFalse(GnomeAccessibility::windowElement(30)), kAXSuccess);
  EXPECT_EQ(accessibility_.setMinimizedFalse(GnomeAccessibility::windowElement(32)), kAXSuccess);
  EXPECT_EQ(accessibility_.performRaise(GnomeAccessibility::windowElement(32)), kAXSuccess);
  EXPECT_EQ(layer_.requests, (std::vector<std::string>{"unminimize 32", "activate 32"}));
  // The layer would have answered ok for 99, so the error shows that the id was looked up in the
  // list before a request was sent.
  EXPECT_EQ(accessibility_.setMinimizedFalse(GnomeAccessibility::windowElement(99)),
            kAXErrorInvalidUIElement);
}

TEST_F(GnomeAccessibilityTest, AGoneExtensionIsCannotCompleteAndUntrusted) {
  // Only the status changes; the list still holds all three windows. Window 30 is found in it, and
  // yet the answer must be that the call could not complete, not that the element is invalid.
  layer_.status = LayerStatus::unreachable;
  EXPECT_FALSE(accessibility_.isTrusted());
  EXPECT_EQ(accessibility_.copyAttribute(accessibility_.applicationElement(500), "AXWindows").code,
            kAXErrorCannotComplete);
  EXPECT_EQ(accessibility_.performRaise(GnomeAccessibility::windowElement(30)),
            kAXErrorCannotComplete);
}

// A process as the process listing finds it.
class Process final : public RunningApplication {
 public:
  // Answers false to every question about activity and visibility and to every request, so each
  // true in the test below has to come from the windows and not from the process underneath.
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

TEST_F(GnomeAccessibilityTest, ApplicationsAreActiveHiddenAndActivatedThroughTheirWindows) {
  // The result keeps the order given: apps[0] is pid 500 with windows 30 and 32, apps[1] is pid
  // 600 with window 31. One minimised window does not make pid 500 hidden, because 30 is still
  // open.
  auto apps =
      onGnome({std::make_shared<Process>(500), std::make_shared<Process>(600)}, accessibility_);
  EXPECT_TRUE(apps[0]->isActive());
  EXPECT_FALSE(apps[0]->isHidden());
  EXPECT_TRUE(apps[0]->activate());  // it has the focus already: nothing is sent
  EXPECT_TRUE(layer_.requests.empty());
  EXPECT_FALSE(apps[1]->isActive());
  // Window 31 is neither active nor minimised, so a single activation is sent and no restoration
  // comes before it.
  EXPECT_TRUE(apps[1]->activate());
  EXPECT_EQ(layer_.requests, (std::vector<std::string>{"activate 31"}));

  // Forgets "activate 31", so that the final comparison covers unhide() alone. With 32 as its only
  // window, pid 500 now has nothing open and counts as hidden; unhiding first restores the window
  // and then activates it.
  layer_.requests.clear();
  layer_.list = {{.id = 32, .appId = "code", .pid = 500, .title = "b", .minimized = true}};
  EXPECT_TRUE(apps[0]->isHidden());
  EXPECT_TRUE(apps[0]->unhide());
  EXPECT_EQ(layer_.requests, (std::vector<std::string>{"unminimize 32", "activate 32"}));
}

TEST(ExtensionFirstAccessibility, TheExtensionAnswersWhileItRunsTheSessionsLayerOtherwise) {
  ScriptedLayer layer;
  layer.list = kWindows;
  GnomeAccessibility extension(layer);
  RecordingAccessibility fallback;
  int offers = 0;
  ExtensionFirstAccessibility detection(extension, fallback, {.gnome = true, .wayland = true},
                                        [&] { ++offers; });
  // Kept beyond the moment the extension goes away, to be compared at the end with an element the
  // fallback makes for the same pid.
  const AXElement app = detection.applicationElement(500);
  EXPECT_EQ(app.kind, GnomeAccessibility::kApplicationKind);
  EXPECT_EQ(detection.copyAttribute(app, "AXWindows").code, kAXSuccess);
  EXPECT_TRUE(detection.isTrusted());
  // While the extension answers, asking for trust has nothing to do: no offer is made, and the
  // later check of fallback.calls shows that no prompt reached the fallback either.
  detection.promptForTrust();
  EXPECT_EQ(offers, 0);

  layer.status = LayerStatus::unreachable;  // the shell restarted, or the extension was turned off
  const AXElement fallbackApp = detection.applicationElement(500);
  EXPECT_EQ(fallbackApp.kind, 1U);
  detection.copyAttribute(fallbackApp, "AXWindows");
  // One entry in total, so the earlier "AXWindows" call on the extension's element did not also go
  // to the fallback.
  EXPECT_EQ(fallback.calls, (std::vector<std::string>{"copy AXWindows"}));
  // An element of the extension kept from before goes to the extension, which refuses it.
  EXPECT_EQ(detection.performRaise(GnomeAccessibility::windowElement(30)), kAXErrorCannotComplete);
  // Both elements stand for pid 500 and differ in their kind, so comparing ids alone would wrongly
  // make them equal.
  EXPECT_FALSE(detection.equal(app, fallbackApp));
  // On GNOME's Wayland the native windows cannot be seen without it: not trusted, and asking
  // offers the extension instead of the fallback's own prompt.
  EXPECT_FALSE(detection.isTrusted());
  detection.promptForTrust();
  EXPECT_EQ(offers, 1);
  // The single call is still "copy AXWindows"; a prompt passed on to the fallback would have made
  // it two.
  EXPECT_EQ(fallback.calls.size(), 1U);
}

// The extension is unreachable in every row and the fallback is trusted, so trust comes out true
// throughout. What differs is the request: on GNOME it leads to the offer even under X11,
// elsewhere to the fallback's prompt.
TEST(ExtensionFirstAccessibility, OutsideGnomeWaylandTheFallbackDecidesTrust) {
  ScriptedLayer layer;
  layer.status = LayerStatus::unreachable;
  GnomeAccessibility extension(layer);
  RecordingAccessibility fallback;
  int offers = 0;
  struct Case {
    ExtensionFirstAccessibility::Session session;
    bool trusted;
    int offers;
    std::size_t prompts;
  } cases[] = {
      {{.gnome = true, .wayland = false}, true, 1, 0},   // GNOME on X11: EWMH sees everything
      {{.gnome = false, .wayland = true}, true, 0, 1},   // another Wayland desktop
      {{.gnome = false, .wayland = false}, true, 0, 1},  // another X11 desktop
  };
  for (const Case& c : cases) {
    // The fallback and the counter are shared by all rows while `detection` is made anew, so both
    // have to be reset or the counts would add up from row to row.
    fallback.calls.clear();
    offers = 0;
    ExtensionFirstAccessibility detection(extension, fallback, c.session, [&] { ++offers; });
    EXPECT_EQ(detection.isTrusted(), c.trusted);
    detection.promptForTrust();
    EXPECT_EQ(offers, c.offers);
    EXPECT_EQ(fallback.calls.size(), c.prompts);
  }
}

// The value is a colon-separated list in which one whole entry must be GNOME, at any position.
// "GNOME-Flashback" merely begins with it and does not count. A null pointer, which getenv returns
// for an unset variable, means no match.
TEST(GnomeDesktop, NamedAmongTheCurrentDesktops) {
  EXPECT_TRUE(isGnomeDesktop("GNOME"));
  EXPECT_TRUE(isGnomeDesktop("ubuntu:GNOME"));
  EXPECT_TRUE(isGnomeDesktop("GNOME:GNOME-Classic"));
  EXPECT_FALSE(isGnomeDesktop("GNOME-Flashback:Unity"));
  EXPECT_FALSE(isGnomeDesktop("KDE"));
  EXPECT_FALSE(isGnomeDesktop(""));
  EXPECT_FALSE(isGnomeDesktop(nullptr));
}

// Without an answer from the shell the files decide between notInstalled and notLoaded. A number
// outside the known ones, such as 99, is treated like no answer, while 2 and 6 both count as
// disabled and 3 and 4 both as failed.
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
    // An absent state is printed as -1, which no row uses, so a failure message still identifies
    // its row.
    EXPECT_EQ(extensionState(c.shellState, c.files), c.state)
        << (c.shellState ? *c.shellState : -1) << " " << c.files;
  }
}

// Goes through every state in both kinds of session: `enable` may be set for the disabled state
// and for no other, whatever the session.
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
    // Compares two truth values: the advice must mention Alt+F2 outside Wayland and must not
    // mention it on Wayland, where GNOME Shell cannot be restarted in place.
    EXPECT_EQ(notLoaded.find("Alt+F2") != std::string::npos, !wayland);
    EXPECT_NE(extensionAdvice(ExtensionState::notInstalled, wayland).text.find("apt install"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace zumi
