// Accessibility where there is no window layer: never trusted, so detection stays off.
#pragma once

#include "platform/Accessibility.h"

namespace zumi {

class NullAccessibility final : public Accessibility {
 public:
  bool isTrusted() override { return false; }
  void promptForTrust() override {}
  AXElement applicationElement(int) override { return {}; }
  void setMessagingTimeout(const AXElement&, double) override {}
  AXCopyResult copyAttribute(const AXElement&, const std::string&) override {
    return {kAXErrorAPIDisabled, {}};
  }
  int setMinimizedFalse(const AXElement&) override { return kAXErrorAPIDisabled; }
  int performRaise(const AXElement&) override { return kAXErrorAPIDisabled; }
  bool equal(const AXElement& a, const AXElement& b) override { return a == b; }
};

}  // namespace zumi
