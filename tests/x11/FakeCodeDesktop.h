// The desktop tests' fixture: the stand-in VS Code running with two windows.
//
// The windows show the folders "alpha" and "beta"; the accessibility over the EWMH layer reads
// them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeCode.h"
#include "TempDir.h"
#include "backends/x11/EwmhDesktop.h"
#include "windows/LayerAccessibility.h"

namespace zumi::x11test {

class FakeCodeDesktop : public ::testing::Test {
 protected:
  static constexpr const char* kAlphaTitle = "file.txt — alpha";
  static constexpr const char* kBetaTitle = "file.txt — beta";

  void SetUp() override;

  AXElement application() { return accessibility.applicationElement(code.pid()); }
  // The instance's windows; empty when they cannot be read.
  std::vector<AXElement> windows();
  // The instance's window with this title; a zero element when there is none.
  AXElement windowTitled(const std::string& title);
  std::optional<bool> minimized(const AXElement& window);
  std::optional<AXElement> focused();
  // Minimises through the window manager, as a user would.
  bool minimize(const AXElement& window);
  // Asks the window manager to close the window, as its close button does.
  bool close(const AXElement& window);
  static std::string hex(const AXElement& window);

  fake::TempDir directory;
  FakeCode code{directory.path()};
  EwmhDesktop desktop;
  LayerAccessibility accessibility{desktop};
  std::string alphaFolder;
  std::string betaFolder;
  AXElement alpha;
  AXElement beta;
};

}  // namespace zumi::x11test
