// An accessibility layer whose windows, attribute values and failures the test scripts, and
// which records what the program asked of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Accessibility.h"

namespace zumi::fake {

class FakeAccessibility final : public Accessibility {
 public:
  static constexpr std::uint64_t kApplicationKind = 1;
  static constexpr std::uint64_t kWindowKind = 2;

  // The element of the application with `pid`, and a window element by its token.
  static AXElement application(int pid) {
    return {static_cast<std::uint64_t>(pid), kApplicationKind};
  }
  static AXElement window(std::uint64_t token) { return {token, kWindowKind}; }

  bool isTrusted() override { return trusted; }
  void promptForTrust() override { ++prompts; }
  AXElement applicationElement(int pid) override { return application(pid); }
  void setMessagingTimeout(const AXElement& element, double seconds) override {
    timeouts.emplace_back(element, seconds);
  }
  // Untrusted: API disabled. Otherwise the scripted failure, the scripted value, or "no value".
  AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) override;
  // Records the request; on success (`unminimizeResult` 0) the window is no longer minimised.
  int setMinimizedFalse(const AXElement& window) override;
  int performRaise(const AXElement& window) override {
    raised.push_back(window);
    return kAXSuccess;
  }
  // Elements are equal when their tokens and kinds are, or when the test made them the same.
  bool equal(const AXElement& a, const AXElement& b) override {
    return canonical(a) == canonical(b);
  }

  // Scripting. Values and failures are kept per element (aliases share them).
  void set(const AXElement& element, const std::string& attribute, AXValue value);
  void fail(const AXElement& element, const std::string& attribute, int code);
  void setWindows(int pid, std::vector<AXElement> windows) {
    set(application(pid), "AXWindows", std::move(windows));
  }
  void setFocusedWindow(int pid, const AXElement& focused) {
    set(application(pid), "AXFocusedWindow", focused);
  }
  void setMinimized(const AXElement& element, bool minimized) {
    set(element, "AXMinimized", minimized);
  }
  void setTitle(const AXElement& element, std::string title) {
    set(element, "AXTitle", std::move(title));
  }
  // From now on `other` denotes the same window as `element` (a second token for one window).
  void alias(const AXElement& other, const AXElement& element) {
    aliases_[key(other)] = key(element);
  }

  // How often `attribute` of `element` (or any alias of it) was read.
  int readsOf(const AXElement& element, const std::string& attribute) const;

  bool trusted = true;
  int prompts = 0;
  int unminimizeResult = kAXSuccess;
  std::vector<std::pair<AXElement, double>> timeouts;
  std::vector<AXElement> unminimized;
  std::vector<AXElement> raised;
  std::vector<std::pair<AXElement, std::string>> reads;

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  static Key key(const AXElement& element) { return {element.token, element.kind}; }
  Key canonical(const AXElement& element) const;

  std::map<std::pair<Key, std::string>, AXCopyResult> attributes_;
  std::map<Key, Key> aliases_;
};

}  // namespace zumi::fake
