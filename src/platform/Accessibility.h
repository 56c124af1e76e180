// Reading and acting on the windows of another application, as the original platform's
// accessibility interface does. Elements are opaque tokens compared with `equal`.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zumi {

struct AXElement {
  std::uint64_t token = 0;
  std::uint64_t kind = 0;  // backend-defined: application or window
  friend bool operator==(const AXElement&, const AXElement&) = default;
};

// Error codes as the original platform numbers them.
inline constexpr int kAXSuccess = 0;
inline constexpr int kAXErrorFailure = -25200;
inline constexpr int kAXErrorInvalidUIElement = -25202;
inline constexpr int kAXErrorCannotComplete = -25204;
inline constexpr int kAXErrorAttributeUnsupported = -25205;
inline constexpr int kAXErrorAPIDisabled = -25211;
inline constexpr int kAXErrorNoValue = -25212;

struct AXOther {
  friend bool operator==(const AXOther&, const AXOther&) = default;
};

// No value, a boolean, an element, a list of elements, text, or something else.
using AXValue =
    std::variant<std::monostate, bool, AXElement, std::vector<AXElement>, std::string, AXOther>;

struct AXCopyResult {
  int code = kAXSuccess;
  AXValue value;
};

class Accessibility {
 public:
  virtual ~Accessibility() = default;
  virtual bool isTrusted() = 0;
  virtual void promptForTrust() = 0;
  virtual AXElement applicationElement(int pid) = 0;
  virtual void setMessagingTimeout(const AXElement& element, double seconds) = 0;
  virtual AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) = 0;
  virtual int setMinimizedFalse(const AXElement& window) = 0;
  virtual int performRaise(const AXElement& window) = 0;
  virtual bool equal(const AXElement& a, const AXElement& b) = 0;
};

}  // namespace zumi
