// The fixture with the stand-in VS Code running.
#include "FakeCodeDesktop.h"

#include <filesystem>
#include <sstream>

#include "Children.h"

namespace zumi::x11test {

void FakeCodeDesktop::SetUp() {
  alphaFolder = directory.file("alpha");
  betaFolder = directory.file("beta");
  std::filesystem::create_directory(alphaFolder);
  std::filesystem::create_directory(betaFolder);
  ASSERT_TRUE(code.installed());
  ASSERT_GT(code.start({alphaFolder, betaFolder}), 0);
  accessibility.setMessagingTimeout(application(), kPatientTimeoutSec);
  ASSERT_TRUE(waitUntil([this] { return windows().size() == 2; }));
  // Focus settles once both windows are mapped.
  ASSERT_TRUE(waitUntil([this] { return focused().has_value(); }));
  // windowTitled gives an empty element when no title matches, so a zero token means "look again".
  ASSERT_TRUE(waitUntil([this] {
    alpha = windowTitled(kAlphaTitle);
    beta = windowTitled(kBetaTitle);
    return alpha.token != 0 && beta.token != 0;
  }));
  accessibility.setMessagingTimeout(alpha, kPatientTimeoutSec);
  accessibility.setMessagingTimeout(beta, kPatientTimeoutSec);
}

std::vector<AXElement> FakeCodeDesktop::windows() {
  const AXCopyResult result = accessibility.copyAttribute(application(), "AXWindows");
  const auto* list = std::get_if<std::vector<AXElement>>(&result.value);
  if (result.code != kAXSuccess || list == nullptr) return {};
  return *list;
}

AXElement FakeCodeDesktop::windowTitled(const std::string& title) {
  for (const AXElement& window : windows()) {
    const AXCopyResult result = accessibility.copyAttribute(window, "AXTitle");
    const auto* text = std::get_if<std::string>(&result.value);
    if (text != nullptr && *text == title) return window;
  }
  return {};
}

// Keeps "could not be read" apart from "not minimised", which a plain bool would merge.
std::optional<bool> FakeCodeDesktop::minimized(const AXElement& window) {
  const AXCopyResult result = accessibility.copyAttribute(window, "AXMinimized");
  const auto* value = std::get_if<bool>(&result.value);
  if (result.code != kAXSuccess || value == nullptr) return std::nullopt;
  return *value;
}

std::optional<AXElement> FakeCodeDesktop::focused() {
  const AXCopyResult result = accessibility.copyAttribute(application(), "AXFocusedWindow");
  const auto* value = std::get_if<AXElement>(&result.value);
  if (result.code != kAXSuccess || value == nullptr) return std::nullopt;
  return *value;
}

// True means that the tool exited with 0; the window manager may act later, so poll minimized for
// the effect.
bool FakeCodeDesktop::minimize(const AXElement& window) {
  return runTool({"xdotool", "windowminimize", hex(window)}) == 0;
}

bool FakeCodeDesktop::close(const AXElement& window) {
  // With -i wmctrl takes the window as a numeric id instead of matching titles.
  return runTool({"wmctrl", "-i", "-c", hex(window)}) == 0;
}

// Token 4194307 becomes "0x400003".
std::string FakeCodeDesktop::hex(const AXElement& window) {
  std::ostringstream text;
  text << "0x" << std::hex << window.token;
  return text.str();
}

}  // namespace zumi::x11test
