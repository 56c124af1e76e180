// Tests of the accessibility the controller speaks, over a fake window layer: applications and
// their windows by process or by app id, the attributes, requests and their timeouts, trust, and
// the layer's failures as the platform's error codes.
#include <gtest/gtest.h>

#include "FakeWindowLayer.h"
#include "windows/LayerAccessibility.h"

namespace zumi {
namespace {

constexpr int kEditorPid = 4242;
constexpr int kOtherPid = 4343;

class Emulation : public ::testing::Test {
 protected:
  Emulation() {
    // The top of the stack first: an editor window that names its process, another
    // application's window, a minimised editor window, and one (of a layer that tells no
    // process) known only by its app id.
    layer.shown = {
        {.id = 11, .appId = "Code", .pid = kEditorPid, .title = "a.ts — alpha", .active = true},
        {.id = 12, .appId = "foot", .pid = kOtherPid, .title = "~ — foot"},
        {.id = 13, .appId = "Code", .pid = kEditorPid, .title = "b.ts — beta", .minimized = true},
        {.id = 14, .appId = "code-url-handler", .title = "c.ts — gamma"},
    };
  }

  std::optional<std::string> nameOf(int pid) {
    ++lookups;
    if (pid == kEditorPid) return "code";
    if (pid == kOtherPid) return "foot";
    return std::nullopt;
  }

  AXElement app(int pid = kEditorPid) { return accessibility.applicationElement(pid); }
  static AXElement window(std::uint64_t id) { return LayerAccessibility::windowElement(id); }
  static std::vector<AXElement> elements(std::initializer_list<std::uint64_t> ids) {
    std::vector<AXElement> list;
    for (const std::uint64_t id : ids) list.push_back(window(id));
    return list;
  }

  fake::FakeWindowLayer layer;
  int lookups = 0;
  LayerAccessibility accessibility{layer, [this](int pid) { return nameOf(pid); }};
};

TEST_F(Emulation, AttributesOfApplicationsAndWindows) {
  const struct {
    const char* name;
    AXElement element;
    const char* attribute;
    int code;
    AXValue value;
  } cases[] = {
      {"editor's windows", app(), "AXWindows", kAXSuccess, elements({11, 13, 14})},
      {"other's windows", app(kOtherPid), "AXWindows", kAXSuccess, elements({12})},
      {"unnamed process", app(7), "AXWindows", kAXSuccess, elements({})},
      {"editor's focus", app(), "AXFocusedWindow", kAXSuccess, window(11)},
      {"other has no focus", app(kOtherPid), "AXFocusedWindow", kAXErrorNoValue, {}},
      {"title", window(11), "AXTitle", kAXSuccess, std::string("a.ts — alpha")},
      {"app-id window's title", window(14), "AXTitle", kAXSuccess, std::string("c.ts — gamma")},
      {"minimised", window(13), "AXMinimized", kAXSuccess, true},
      {"not minimised", window(11), "AXMinimized", kAXSuccess, false},
      {"unknown window", window(99), "AXTitle", kAXErrorInvalidUIElement, {}},
      {"application's title", app(), "AXTitle", kAXErrorAttributeUnsupported, {}},
      {"application's state", app(), "AXMinimized", kAXErrorAttributeUnsupported, {}},
      {"window's windows", window(11), "AXWindows", kAXErrorAttributeUnsupported, {}},
      {"window's focus", window(11), "AXFocusedWindow", kAXErrorAttributeUnsupported, {}},
      {"role", window(11), "AXRole", kAXErrorAttributeUnsupported, {}},
      {"no element", AXElement{}, "AXWindows", kAXErrorInvalidUIElement, {}},
      {"process 0", app(0), "AXWindows", kAXErrorInvalidUIElement, {}},
      {"negative process", app(-5), "AXWindows", kAXErrorInvalidUIElement, {}},
      {"window 0", window(0), "AXTitle", kAXErrorInvalidUIElement, {}},
  };
  for (const auto& c : cases) {
    const AXCopyResult result = accessibility.copyAttribute(c.element, c.attribute);
    EXPECT_EQ(result.code, c.code) << c.name;
    EXPECT_EQ(result.value, c.value) << c.name;
  }
}

TEST_F(Emulation, AWindowThatNamesItsProcessIsNeverTakenByName) {
  // A window of another process whose class is the editor's is not the editor's.
  layer.shown = {{.id = 21, .appId = "code", .pid = kOtherPid, .title = "other"},
                 {.id = 22, .appId = "code", .title = "unnamed"}};
  EXPECT_EQ(accessibility.copyAttribute(app(), "AXWindows").value, AXValue(elements({22})));
  // The active window of the application is the active one among its windows only.
  layer.shown[0].active = true;
  EXPECT_EQ(accessibility.copyAttribute(app(), "AXFocusedWindow").code, kAXErrorNoValue);
}

TEST_F(Emulation, TheNameIsLookedUpOnlyForWindowsWithoutAProcessAndRemembered) {
  layer.shown = {{.id = 11, .appId = "code", .pid = kEditorPid}};
  accessibility.copyAttribute(app(), "AXWindows");
  EXPECT_EQ(lookups, 0);
  layer.shown.push_back({.id = 14, .appId = "code"});
  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(accessibility.copyAttribute(app(), "AXWindows").value, AXValue(elements({11, 14})));
  }
  EXPECT_EQ(lookups, 1);
}

TEST_F(Emulation, TheLayersFailuresAreThePlatformsErrorCodes) {
  const struct {
    LayerStatus status;
    int code;
  } cases[] = {
      {LayerStatus::unavailable, kAXErrorAPIDisabled},
      {LayerStatus::unreachable, kAXErrorCannotComplete},
  };
  for (const auto& c : cases) {
    layer.status = c.status;
    EXPECT_FALSE(accessibility.isTrusted());
    EXPECT_EQ(accessibility.copyAttribute(app(), "AXWindows").code, c.code);
    EXPECT_EQ(accessibility.copyAttribute(app(), "AXFocusedWindow").code, c.code);
    EXPECT_EQ(accessibility.copyAttribute(window(11), "AXTitle").code, c.code);
    EXPECT_EQ(accessibility.copyAttribute(window(99), "AXMinimized").code, c.code);
    EXPECT_EQ(accessibility.setMinimizedFalse(window(13)), c.code);
    EXPECT_EQ(accessibility.performRaise(window(11)), c.code);
    // What the emulation checks itself comes first.
    EXPECT_EQ(accessibility.copyAttribute(app(), "AXRole").code, kAXErrorAttributeUnsupported);
    EXPECT_EQ(accessibility.performRaise(app()), kAXErrorInvalidUIElement);
  }
  layer.status = LayerStatus::ok;
  EXPECT_TRUE(accessibility.isTrusted());
}

TEST_F(Emulation, RequestsGoToTheLayerWithTheElementsTimeout) {
  accessibility.setMessagingTimeout(window(13), 0.5);
  EXPECT_EQ(accessibility.setMinimizedFalse(window(13)), kAXSuccess);
  EXPECT_EQ(accessibility.copyAttribute(window(13), "AXMinimized").value, AXValue(false));
  // A window that is not minimised gets no request.
  EXPECT_EQ(accessibility.setMinimizedFalse(window(13)), kAXSuccess);
  EXPECT_EQ(accessibility.performRaise(window(13)), kAXSuccess);
  EXPECT_EQ(accessibility.copyAttribute(app(), "AXFocusedWindow").value, AXValue(window(13)));
  accessibility.setMessagingTimeout(window(13), 0);  // back to the default
  EXPECT_EQ(accessibility.performRaise(window(13)), kAXSuccess);
  EXPECT_EQ(layer.requests, (std::vector<fake::FakeWindowLayer::Request>{
                                {"unminimize", 13, 0.5},
                                {"activate", 13, 0.5},
                                {"activate", 13, LayerAccessibility::kDefaultTimeoutSec}}));

  // Windows the layer does not know, and elements that are no windows.
  EXPECT_EQ(accessibility.setMinimizedFalse(window(99)), kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.performRaise(window(99)), kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.setMinimizedFalse(app()), kAXErrorInvalidUIElement);
  EXPECT_EQ(accessibility.performRaise(window(0)), kAXErrorInvalidUIElement);
  EXPECT_EQ(layer.requests.size(), 4u);  // only the unknown window's raise reached the layer
}

TEST_F(Emulation, ElementsAreEqualByKindAndToken) {
  EXPECT_TRUE(accessibility.equal(window(11), LayerAccessibility::windowElement(11)));
  EXPECT_FALSE(accessibility.equal(window(11), window(13)));
  EXPECT_FALSE(accessibility.equal(app(11), window(11)));
}

TEST_F(Emulation, ThePromptExplainsWhatTheLayerSays) {
  std::vector<std::string> explained;
  accessibility.promptForTrust();  // no explainer: nothing happens
  accessibility.setTrustExplainer([&](const std::string& text) { explained.push_back(text); });
  layer.status = LayerStatus::unavailable;
  layer.explanation = "нужен оконный менеджер";
  accessibility.promptForTrust();
  // A layer with nothing to say (no permission to ask for) shows nothing.
  layer.explanation.clear();
  accessibility.promptForTrust();
  EXPECT_EQ(explained, std::vector<std::string>{"нужен оконный менеджер"});
}

TEST(MessagingTimeouts, DefaultSetAndRestored) {
  MessagingTimeouts timeouts(0.2);
  const AXElement a{1, 1};
  const AXElement b{1, 2};
  timeouts.set(a, 1.5);
  EXPECT_EQ(timeouts.of(a), 1.5);
  EXPECT_EQ(timeouts.of(b), 0.2);  // same token, other kind
  timeouts.set(a, -1);
  EXPECT_EQ(timeouts.of(a), 0.2);
  // Past the limit the table starts afresh.
  for (std::uint64_t token = 0; token <= MessagingTimeouts::kMaxRemembered; ++token) {
    timeouts.set({token + 10, 2}, 3);
  }
  EXPECT_EQ(timeouts.of({10, 2}), 0.2);
  EXPECT_EQ(timeouts.of({10 + MessagingTimeouts::kMaxRemembered, 2}), 3);
}

}  // namespace
}  // namespace zumi
